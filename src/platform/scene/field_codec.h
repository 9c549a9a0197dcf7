#pragma once
/// How each kind of setting is read from level data, printed, and remapped when cloned.
/// Enumerations are read by member name (specialise `EnumNames`); masks are lists of layer names.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math/rotation.h"
#include "platform/math/types.h"
#include "platform/scene/ref.h"
#include "platform/scene/value.h"

namespace sl {

class SceneObject;
class Component;

/// A set of layers, written in data as a list of layer names.
struct LayerMask {
    std::uint32_t bits = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask Everything() { return {0xffffffffu}; }
    friend bool operator==(LayerMask, LayerMask) = default;
};

/// Where settings are being read from: reports errors in context and resolves references.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    /// Records an error about the setting being read; the reader adds file, object and field.
    virtual void Error(std::string_view message) = 0;
    /// Resolves a reference text once the whole scene is built. `assign` returns an error text
    /// when the object found does not fit.
    virtual void ResolveLater(std::string path,
                              std::function<std::optional<std::string>(SceneObject*)> assign) = 0;
    virtual std::optional<int> LayerIndex(std::string_view name) = 0;
    virtual std::string LayerName(int index) = 0;
    /// Reports a picture, model or sound (`kind`) named by level data that does not exist: logged
    /// in play, an error when content is being checked. True when it exists or nobody can tell.
    virtual bool CheckAsset(std::string_view kind, std::string_view name) { return true; }
    /// The object a message passes as itself; a reference then takes it rather than a path, which
    /// objects of the same name would make ambiguous.
    virtual EngineObject* PassedObject() { return nullptr; }
};

/// Maps references into a cloned subtree onto the clone's objects.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual EngineObject* Map(ObjectTable::Handle original) const = 0;
};

/// Member names of an enumeration: specialise with `static constexpr std::pair<std::string_view, E>
/// kNames[]`.
template <class E>
struct EnumNames;

namespace detail {
std::string PathOf(const EngineObject* object);
/// The first component on `object` for which `fits` holds, or nullptr.
Component* FindComponentOn(SceneObject* object, bool (*fits)(const Component*));
/// The scene object itself, or a component's object.
SceneObject* ObjectOf(EngineObject* object);
std::string LayerNameFor(int index);
}  // namespace detail

template <class T>
struct FieldCodec;

template <class T>
concept Codable = requires(const Value& v, T& t, FieldReader& r) {
    { FieldCodec<T>::Read(v, t, r) } -> std::same_as<bool>;
    { FieldCodec<T>::Write(std::as_const(t)) } -> std::same_as<Value>;
};

template <>
struct FieldCodec<bool> {
    static bool Read(const Value& v, bool& out, FieldReader& r) {
        if (v.IsBool())
            out = v.AsBool();
        else if (v.IsNumber())
            out = v.AsNumber() != 0;
        else
            return r.Error("expected true or false"), false;
        return true;
    }
    static Value Write(bool b) { return b; }
    static void Remap(bool&, const RefRemap&) {}
};

template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> {
    static bool Read(const Value& v, T& out, FieldReader& r) {
        if (!v.IsNumber()) return r.Error("expected a number"), false;
        double n = v.AsNumber();
        if (!std::isfinite(n)) return r.Error("not a finite number"), false;
        if constexpr (std::is_integral_v<T>) {
            if (n != std::floor(n)) return r.Error("expected a whole number"), false;
            if (n < double(std::numeric_limits<T>::lowest()) || n > double(std::numeric_limits<T>::max()))
                return r.Error("number out of range"), false;
        } else if (std::abs(n) > double(std::numeric_limits<T>::max())) {
            return r.Error("number out of range"), false;
        }
        out = static_cast<T>(n);
        return true;
    }
    static Value Write(T n) { return double(n); }
    static void Remap(T&, const RefRemap&) {}
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Value& v, std::string& out, FieldReader& r) {
        if (!v.IsString()) return r.Error("expected a text"), false;
        out = v.AsString();
        return true;
    }
    static Value Write(const std::string& s) { return s; }
    static void Remap(std::string&, const RefRemap&) {}
};

namespace detail {
template <int N>
bool ReadFloats(const Value& v, float* out, FieldReader& r) {
    if (!v.IsArray() || v.AsArray().size() != N)
        return r.Error("expected a list of " + std::to_string(N) + " numbers"), false;
    for (int i = 0; i < N; ++i) {
        const Value& e = v.AsArray()[i];
        if (!e.IsNumber() || !std::isfinite(e.AsNumber()) ||
            std::abs(e.AsNumber()) > double(std::numeric_limits<float>::max()))
            return r.Error("expected finite numbers"), false;
        out[i] = static_cast<float>(e.AsNumber());
    }
    return true;
}
template <int N>
Value WriteFloats(const float* in) {
    Value::Array a;
    for (int i = 0; i < N; ++i) a.emplace_back(in[i]);
    return a;
}
}  // namespace detail

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(const Value& v, V& out, FieldReader& r) { return detail::ReadFloats<N>(v, &out[0], r); }
    static Value Write(const V& in) { return detail::WriteFloats<N>(&in[0]); }
    static void Remap(V&, const RefRemap&) {}
};

/// Rotations are written as Euler degrees; four numbers are taken as x, y, z, w.
template <>
struct FieldCodec<Quat> {
    static bool Read(const Value& v, Quat& out, FieldReader& r) {
        float f[4];
        if (v.IsArray() && v.AsArray().size() == 4) {
            if (!detail::ReadFloats<4>(v, f, r)) return false;
            out = glm::normalize(Quat(f[3], f[0], f[1], f[2]));
            return true;
        }
        if (!detail::ReadFloats<3>(v, f, r)) return false;
        out = FromEuler({f[0], f[1], f[2]});
        return true;
    }
    static Value Write(const Quat& q) {
        Vec3 e = ToEuler(q);
        return detail::WriteFloats<3>(&e[0]);
    }
    static void Remap(Quat&, const RefRemap&) {}
};

template <class E>
    requires std::is_enum_v<E>
struct FieldCodec<E> {
    static bool Read(const Value& v, E& out, FieldReader& r) {
        if (v.IsString()) {
            for (const auto& [name, value] : EnumNames<E>::kNames) {
                if (name == v.AsString()) {
                    out = value;
                    return true;
                }
            }
            return r.Error("unknown member \"" + v.AsString() + "\""), false;
        }
        return r.Error("expected a member name"), false;
    }
    static Value Write(E e) {
        for (const auto& [name, value] : EnumNames<E>::kNames) {
            if (value == e) return std::string(name);
        }
        return double(static_cast<std::underlying_type_t<E>>(e));
    }
    static void Remap(E&, const RefRemap&) {}
};

template <>
struct FieldCodec<LayerMask> {
    static bool Read(const Value& v, LayerMask& out, FieldReader& r) {
        if (!v.IsArray()) return r.Error("expected a list of layer names"), false;
        LayerMask mask;
        for (const Value& e : v.AsArray()) {
            if (!e.IsString()) return r.Error("expected a layer name"), false;
            if (e.AsString() == "Everything") {
                mask = LayerMask::Everything();
                continue;
            }
            auto layer = r.LayerIndex(e.AsString());
            if (!layer) return r.Error("unknown layer \"" + e.AsString() + "\""), false;
            mask.bits |= 1u << *layer;
        }
        out = mask;
        return true;
    }
    static Value Write(LayerMask m) {
        Value::Array a;
        for (int i = 0; i < 32; ++i) {
            if (m.Contains(i)) a.emplace_back(detail::LayerNameFor(i));
        }
        return a;
    }
    static void Remap(LayerMask&, const RefRemap&) {}
};

/// References: `null`, a path from the scene root, `./Child`, `../Sibling`, or `template:<name>`.
/// A reference to a component type takes the first such component on the object found.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const Value& v, Ref<T>& out, FieldReader& r) {
        if (EngineObject* passed = r.PassedObject()) return Take(passed, out, r);
        if (v.IsNull()) {
            out = {};
            return true;
        }
        if (!v.IsString()) return r.Error("expected a path or null"), false;
        Ref<T>* slot = &out;
        r.ResolveLater(v.AsString(), [slot](SceneObject* object) -> std::optional<std::string> {
            if constexpr (std::is_same_v<T, SceneObject>) {
                *slot = Ref<T>(object);
            } else {
                Component* c = detail::FindComponentOn(
                    object, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
                if (!c) return std::string("the object has no fitting component");
                *slot = Ref<T>(dynamic_cast<T*>(c));
            }
            return std::nullopt;
        });
        return true;
    }
    static Value Write(const Ref<T>& ref) {
        if (!ref) return nullptr;
        return detail::PathOf(ref.Get());
    }
    /// A passed component of another type stands for its object, and an object for its first
    /// fitting component.
    static bool Take(EngineObject* passed, Ref<T>& out, FieldReader& r) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = Ref<T>(detail::ObjectOf(passed));
        } else {
            T* t = dynamic_cast<T*>(passed);
            if (!t) {
                t = dynamic_cast<T*>(detail::FindComponentOn(
                    detail::ObjectOf(passed),
                    [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }));
            }
            if (!t) return r.Error("the object passed has no fitting component"), false;
            out = Ref<T>(t);
        }
        return true;
    }
    static void Remap(Ref<T>& ref, const RefRemap& map) {
        if (EngineObject* mapped = map.Map(ref.RawHandle())) ref = Ref<T>(static_cast<T*>(mapped));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const Value& v, std::vector<T>& out, FieldReader& r) {
        if (!v.IsArray()) return r.Error("expected a list"), false;
        // Sized first: references resolve into these elements later, so they must not move.
        out.assign(v.AsArray().size(), T{});
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (!FieldCodec<T>::Read(v.AsArray()[i], out[i], r)) return false;
        }
        return true;
    }
    static Value Write(const std::vector<T>& in) {
        Value::Array a;
        for (const T& e : in) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
    static void Remap(std::vector<T>& in, const RefRemap& map) {
        for (T& e : in) FieldCodec<T>::Remap(e, map);
    }
};

}  // namespace sl
