#pragma once
/// Declared settings and operations of component types: the one place that loading, checking,
/// cloning, printing, named messages and the drive tool all work from.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/field_codec.h"
#include "platform/scene/type_name.h"

namespace sl {

class Component;

/// One declared setting: a field, or a property read and written through methods. The owner is
/// the `Component*` for component settings and the struct itself for nested structs.
struct FieldInfo {
    std::string name;
    std::function<bool(void* owner, const Value&, FieldReader&)> read;
    std::function<Value(const void* owner)> write;
    /// Copies the setting from one owner to another, remapping references (clones).
    std::function<void(const void* from, void* to, const RefRemap&)> copy;
};

/// One declared operation, reachable by named messages, scene event bindings and the drive tool.
struct OperationInfo {
    std::string name;
    bool takesArgument = false;
    std::function<void(void* owner, const Value& argument, FieldReader&)> call;
};

/// Settings of a plain struct nested in a component (parameters records and the like).
template <class S>
class StructInfo {
public:
    template <class C, class F>
        requires std::is_base_of_v<C, S>
    StructInfo& Field(std::string name, F C::*member) {
        fields_.push_back(
            MakeField<F>(std::move(name), [member](void* o) -> F& { return static_cast<S*>(o)->*member; }));
        return *this;
    }
    const std::vector<FieldInfo>& Fields() const { return fields_; }

    template <class F, class Access>
    static FieldInfo MakeField(std::string name, Access access) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [access](void* o, const Value& v, FieldReader& r) {
            return FieldCodec<F>::Read(v, access(o), r);
        };
        f.write = [access](const void* o) { return FieldCodec<F>::Write(access(const_cast<void*>(o))); };
        f.copy = [access](const void* from, void* to, const RefRemap& map) {
            F& dst = access(to);
            dst = access(const_cast<void*>(from));
            FieldCodec<F>::Remap(dst, map);
        };
        return f;
    }

private:
    std::vector<FieldInfo> fields_;
};

template <class S>
concept DescribedStruct = requires(StructInfo<S>& info) { S::Describe(info); };

namespace detail {
/// Refuses (std::logic_error) a component setting named like a key a scene entry itself uses.
std::string CheckedSettingName(std::string name);
bool ReadStruct(const std::vector<FieldInfo>& fields, void* owner, const Value& v, FieldReader& r);
Value WriteStruct(const std::vector<FieldInfo>& fields, const void* owner);
}  // namespace detail

/// A described struct is an object of its fields; absent keys keep their defaults.
template <DescribedStruct S>
struct FieldCodec<S> {
    static const std::vector<FieldInfo>& Fields() {
        static const std::vector<FieldInfo> fields = [] {
            StructInfo<S> info;
            S::Describe(info);
            return info.Fields();
        }();
        return fields;
    }
    static bool Read(const Value& v, S& out, FieldReader& r) {
        return detail::ReadStruct(Fields(), &out, v, r);
    }
    static Value Write(const S& in) { return detail::WriteStruct(Fields(), &in); }
    static void Remap(S& s, const RefRemap& map) {
        for (const FieldInfo& f : Fields()) f.copy(&s, &s, map);
    }
};

/// Everything the engine knows about one component type.
class TypeInfoBase {
public:
    virtual ~TypeInfoBase() = default;
    const std::string& Name() const { return name_; }
    std::type_index Id() const { return id_; }
    /// Lower wakes first when a scene or subtree wakes (managers before everyone else).
    int WakeOrder() const { return wakeOrder_; }
    /// At most one of this type per object.
    bool Single() const { return single_; }
    const std::vector<FieldInfo>& Fields() const { return fields_; }
    const std::vector<OperationInfo>& Operations() const { return operations_; }
    const FieldInfo* FindField(std::string_view name) const;
    const OperationInfo* FindOperation(std::string_view name) const;
    virtual std::unique_ptr<Component> Create() const = 0;
    /// Does `component` belong to this type or one derived from it?
    virtual bool Fits(const Component& component) const = 0;

protected:
    TypeInfoBase(std::string name, std::type_index id) : name_(std::move(name)), id_(id) {}

    std::string name_;
    std::type_index id_;
    int wakeOrder_ = 0;
    bool single_ = false;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
};

/// Builder passed to `T::Describe`: one line per setting and per operation.
template <class T>
class TypeInfo final : public TypeInfoBase {
public:
    explicit TypeInfo(std::string name) : TypeInfoBase(std::move(name), typeid(T)) {}

    template <class C, class F>
        requires std::is_base_of_v<C, T>
    TypeInfo& Field(std::string name, F C::*member) {
        fields_.push_back(
            StructInfo<T>::template MakeField<F>(detail::CheckedSettingName(std::move(name)),
                                                 [member](void* o) -> F& { return Self(o)->*member; }));
        return *this;
    }

    /// A setting read and written through methods (the setter may act on the change).
    template <class C, class F, class G>
        requires std::is_base_of_v<C, T>
    TypeInfo& Property(std::string name, F (C::*getter)() const, void (C::*setter)(G)) {
        using V = std::remove_cvref_t<F>;
        FieldInfo f;
        f.name = detail::CheckedSettingName(std::move(name));
        f.read = [getter, setter](void* o, const Value& v, FieldReader& r) {
            T& self = *Self(o);
            V value = (self.*getter)();
            if (!FieldCodec<V>::Read(v, value, r)) return false;
            (self.*setter)(value);
            return true;
        };
        f.write = [getter](const void* o) { return FieldCodec<V>::Write((Self(o)->*getter)()); };
        f.copy = [getter, setter](const void* from, void* to, const RefRemap& map) {
            V value = (Self(from)->*getter)();
            FieldCodec<V>::Remap(value, map);
            (Self(to)->*setter)(value);
        };
        fields_.push_back(std::move(f));
        return *this;
    }

    template <class C, class R>
        requires std::is_base_of_v<C, T>
    TypeInfo& Operation(std::string name, R (C::*method)()) {
        operations_.push_back({std::move(name), false,
                               [method](void* o, const Value&, FieldReader&) { (Self(o)->*method)(); }});
        return *this;
    }

    template <class C, class R, class A>
        requires std::is_base_of_v<C, T>
    TypeInfo& Operation(std::string name, R (C::*method)(A)) {
        using V = std::remove_cvref_t<A>;
        operations_.push_back({std::move(name), true, [method](void* o, const Value& arg, FieldReader& r) {
                                   V value{};
                                   if (!arg.IsNull() && !FieldCodec<V>::Read(arg, value, r)) return;
                                   (Self(o)->*method)(value);
                               }});
        return *this;
    }

    /// Takes over the settings and operations a base component type declares.
    template <class B>
        requires std::is_base_of_v<B, T>
    TypeInfo& Base() {
        TypeInfo<B> base{""};
        B::Describe(base);
        // The base's accessors cast to B*, valid for a T.
        for (auto& f : base.Fields()) fields_.push_back(f);
        for (auto& op : base.Operations()) operations_.push_back(op);
        return *this;
    }

    TypeInfo& WakeFirst(int order) {
        wakeOrder_ = order;
        return *this;
    }
    TypeInfo& SingleOnObject() {
        single_ = true;
        return *this;
    }

    std::unique_ptr<Component> Create() const override {
        if constexpr (std::is_abstract_v<T>) {
            return nullptr;
        } else {
            return std::make_unique<T>();
        }
    }
    bool Fits(const Component& c) const override { return dynamic_cast<const T*>(&c) != nullptr; }

private:
    // Owners arrive as `Component*`; the engine base need not be T's first base.
    static T* Self(void* o) { return static_cast<T*>(static_cast<Component*>(o)); }
    static const T* Self(const void* o) { return static_cast<const T*>(static_cast<const Component*>(o)); }
};

/// The list of component types, filled once at start-up from one explicit list.
class TypeRegistry {
public:
    static TypeRegistry& Get();

    template <class T>
    const TypeInfoBase& Add(std::string name = std::string(TypeNameOf<T>())) {
        if (const TypeInfoBase* known = Find(typeid(T))) return *known;
        auto info = std::make_unique<TypeInfo<T>>(std::move(name));
        T::Describe(*info);
        return Insert(std::move(info));
    }
    /// The registered info of T; registers it under its C++ name if nobody has.
    template <class T>
    const TypeInfoBase& Of() {
        if (const TypeInfoBase* known = Find(typeid(T))) return *known;
        return Add<T>();
    }
    const TypeInfoBase* Find(std::string_view name) const;
    const TypeInfoBase* Find(std::type_index id) const;
    std::vector<const TypeInfoBase*> All() const;

private:
    const TypeInfoBase& Insert(std::unique_ptr<TypeInfoBase> info);

    std::vector<std::unique_ptr<TypeInfoBase>> types_;
    std::map<std::string, const TypeInfoBase*, std::less<>> byName_;
    std::map<std::type_index, const TypeInfoBase*> byId_;
};

}  // namespace sl
