#pragma once
/// What scripts read, write and call on the running game, through the declared settings and
/// operations of its component types.

#include <optional>
#include <string>

#include "platform/scene/value.h"
#include "script.h"

namespace sl {
class Component;
class Engine;
class PrefStore;
class SceneObject;
}  // namespace sl

namespace sl::drive {

/// Why a read, write or call did not happen.
struct Fault {
    /// The script itself is wrong (a value that does not fit), rather than the game's state.
    bool badScript = false;
    std::string message;
};

class Probe {
public:
    Probe(Engine& engine, PrefStore& prefs) : engine_(engine), prefs_(prefs) {}

    /// Paths see inactive objects too; a tag sees only active ones, as finding by tag does.
    SceneObject* Find(const Target& target) const;
    /// The value, or why there is none.
    std::optional<Value> Read(const Printable& what, Fault& fault) const;
    std::optional<Fault> Write(const Target& target, const FieldPath& field, const Value& value) const;
    /// Calls a declared operation; what it throws is logged as an engine error.
    std::optional<Fault> Call(const sl::drive::Call& call) const;

private:
    Component* FindComponent(SceneObject& object, const std::string& type) const;
    std::optional<Value> ReadField(SceneObject& object, const FieldPath& field, Fault& fault) const;
    std::optional<Value> ReadWhole(SceneObject& object, const FieldPath& field, Fault& fault) const;
    std::optional<Fault> WriteWhole(SceneObject& object, const FieldPath& field, const Value& value) const;

    Engine& engine_;
    PrefStore& prefs_;
};

/// Whether `actual op expected` holds. Numbers compare as 32-bit game numbers and lists of
/// numbers as vectors (equal within the engine's vector tolerance). Sets `why` when it cannot
/// compare (< or > on something that is not a number).
bool Holds(const Value& actual, Comparison op, const Value& expected, std::string* why = nullptr);

}  // namespace sl::drive
