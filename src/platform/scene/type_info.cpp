/*
 * Looks up component types, their settings and their operations by name, and reads and writes
 * nested structs through their field lists. The registry owns each type record and indexes it by
 * name and by C++ type; both indexes point at the same record. The helpers in detail serve the
 * templates and codecs that handle references, layers and structs.
 */
#include "platform/scene/type_info.h"

#include <stdexcept>

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace sl {

// The first match in declaration order wins, so a setting declared before a call to Base() hides a
// base setting of the same name.
const FieldInfo* TypeInfoBase::FindField(std::string_view name) const {
    for (const FieldInfo& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

const OperationInfo* TypeInfoBase::FindOperation(std::string_view name) const {
    for (const OperationInfo& op : operations_) {
        if (op.name == name) return &op;
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfoBase& TypeRegistry::Insert(std::unique_ptr<TypeInfoBase> info) {
    // Checked before anything is stored, so a refused type leaves the registry unchanged.
    if (byName_.contains(info->Name()))
        throw std::logic_error("two component types are named " + info->Name());
    // Taken before the move empties the pointer. The record lives on the heap, so the reference
    // survives growth of the list.
    const TypeInfoBase& ref = *info;
    byName_.emplace(ref.Name(), &ref);
    byId_.emplace(ref.Id(), &ref);
    types_.push_back(std::move(info));
    return ref;
}

const TypeInfoBase* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfoBase* TypeRegistry::Find(std::type_index id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

std::vector<const TypeInfoBase*> TypeRegistry::All() const {
    std::vector<const TypeInfoBase*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

namespace detail {

std::string CheckedSettingName(std::string name) {
    // A scene's component entry names its type under "type" and switches it with "enabled".
    if (name == "type" || name == "enabled")
        throw std::logic_error("component setting \"" + name + "\" is a key of the component entry");
    return name;
}

std::string PathOf(const EngineObject* object) {
    return object ? object->DebugName() : std::string();
}

// Goes through the components in index order and skips those no longer alive, so the result is the
// first living match or null.
Component* FindComponentOn(SceneObject* object, bool (*fits)(const Component*)) {
    if (!object) return nullptr;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        Component& c = object->ComponentAt(i);
        if (c.IsAlive() && fits(&c)) return &c;
    }
    return nullptr;
}

// A component leads to the object it sits on and a scene object to itself; null or another kind of
// engine object gives null.
SceneObject* ObjectOf(EngineObject* object) {
    if (auto* c = dynamic_cast<Component*>(object)) return &c->Object();
    return dynamic_cast<SceneObject*>(object);
}

std::string LayerNameFor(int index) {
    // Without an engine there is no layer table, so index 8 is written as "8".
    return Engine::Exists() ? Engine::Current().Layers().Name(index) : std::to_string(index);
}

// Stops at the first unknown key or failed read. Fields read before that keep their new values, so
// after a false result the owner may be partly updated.
bool ReadStruct(const std::vector<FieldInfo>& fields, void* owner, const Value& v, FieldReader& r) {
    if (!v.IsObject()) return r.Error("expected an object"), false;
    for (const auto& [key, value] : v.AsObject()) {
        const FieldInfo* field = nullptr;
        for (const FieldInfo& f : fields) {
            if (f.name == key) field = &f;
        }
        if (!field) return r.Error("unknown field \"" + key + "\""), false;
        if (!field->read(owner, value, r)) return false;
    }
    return true;
}

Value WriteStruct(const std::vector<FieldInfo>& fields, const void* owner) {
    // Starts as an object rather than null, so a struct with no fields is written as {}.
    Value out = Value::Object{};
    for (const FieldInfo& f : fields) out.Set(f.name, f.write(owner));
    return out;
}

}  // namespace detail
}  // namespace sl
