#pragma once
/// Drive scripts: one command a line, '#' starts a comment. Parsing checks everything that can be
/// known before the game runs (command forms, numbers, JSON values, key, pad, component, field and
/// operation names), so a bad line stops the run before its first frame.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/clock.h"
#include "platform/scene/value.h"

namespace sl {
class TypeRegistry;
}

namespace sl::drive {

/// An object named in a script: a path from a scene root, or "@Tag" with an optional "/child/path".
struct Target {
    std::string tag;   // empty for a plain path
    std::string path;  // from a scene root, or below the tagged object
    std::string text;  // as written
};

/// A value on an object: its own position, rotation, scale or active flag, or a component's
/// declared field or property; members pick vector parts (x, y, z, w) or record fields.
struct FieldPath {
    std::string component;  // empty for the object's own values
    std::string name;
    std::vector<std::string> members;
    std::string text;
};

/// What `print` shows and `expect` and `until` test.
struct Printable {
    enum class Kind { Scene, Pref, Field };
    Kind kind = Kind::Scene;
    std::string pref;
    Target target;
    FieldPath field;
    std::string text;
};

enum class Comparison { Equal, NotEqual, Less, Greater };

struct Condition {
    Printable subject;
    Comparison op = Comparison::Equal;
    Value expected;
    std::string text;
};

enum class Press { Down, Up, Tap };

struct Wait {
    int frames = 0;
};
struct KeyInput {
    Press press = Press::Tap;
    int code = 0;
};
struct PadInput {
    Press press = Press::Tap;
    std::string button;
};
/// A stick or trigger held at a value until the next one; 0 lets it go.
struct PadAxisInput {
    std::string axis;
    float value = 0;
};
struct TouchInput {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    int finger = 0;
    Vec2 position{0};
};
struct Click {
    Target target;
};
struct TypeText {
    std::string text;
};
struct Print {
    Printable what;
};
struct Expect {
    Condition condition;
};
struct Until {
    Condition condition;
    int frames = 0;
};
struct Set {
    Target target;
    FieldPath field;
    Value value;
};
struct Call {
    Target target;
    std::string component;
    std::string operation;
    std::optional<Value> argument;
};
struct SetClock {
    LocalDateTime time;
};
struct Screenshot {
    std::string file;
};
/// Random play for a number of frames from a seed, watched for faults (see ScriptRunner).
struct Monkey {
    int frames = 0;
    std::uint32_t seed = 0;
};

using Action = std::variant<Wait, KeyInput, PadInput, PadAxisInput, TouchInput, Click, TypeText, Print,
                            Expect, Until, Set, Call, SetClock, Screenshot, Monkey>;

struct Command {
    std::string file;  // the script the line is in; empty for the one given to the tool
    int line = 0;
    std::string text;  // the line without its comment
    Action action;
};

struct ScriptError {
    std::string file;
    int line = 0;
    std::string message;
};

struct ParsedScript {
    std::vector<Command> commands;
    /// Every bad line, in order; the script must not run while there is one.
    std::vector<ScriptError> errors;
};

/// Reads the script that an `include FILE` line names, given as a path from the first script's
/// folder (FILE is found beside the script that names it); none when it cannot be read.
using IncludeReader = std::function<std::optional<std::string>(const std::string& file)>;

/// Parses a whole script; component, field and operation names are checked against `types`.
/// `include FILE` lines are replaced by that script's commands, read through `include`.
ParsedScript ParseScript(std::string_view text, const TypeRegistry& types, const IncludeReader& include = {});

/// A target as written in scripts; none when it names no object or no tag.
std::optional<Target> ReadTarget(std::string_view text);

/// The object's own values that a field path may name.
bool IsObjectField(std::string_view name);

}  // namespace sl::drive
