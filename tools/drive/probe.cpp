/*
 * Carries out script requests on the running game: it looks up a target object, reads or changes
 * one of its fields, calls an operation on one of its components, and compares a value with an
 * expected one. Field access goes through generic Value objects, so one member of a vector is
 * changed by reading the whole value, editing it and writing it back. Failures come back as a
 * Fault that tells a mistake in the script from a game that lacks the object or component. Nothing
 * is cached between calls; objects and components are looked up again each time.
 */
#include "probe.h"

#include <cmath>

#include "platform/scene/engine.h"
#include "platform/scene/errors.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"

namespace sl::drive {
namespace {

constexpr std::string_view kEnabledField = "enabled";

/// Reads script values into settings. References resolve at once, by the script's target forms.
class ScriptReader final : public FieldReader {
public:
    ScriptReader(const Probe& probe, Engine& engine) : probe_(probe), engine_(engine) {}

    // Errors add up rather than replace each other, so one value with two bad parts yields "first;
    // second". Empty text is how WriteWhole and Call recognise that nothing went wrong.
    void Error(std::string_view message) override {
        if (!error_.empty()) error_ += "; ";
        error_ += message;
    }
    void ResolveLater(std::string path,
                      std::function<std::optional<std::string>(SceneObject*)> assign) override {
        // This prefix has to be tested before ReadTarget, which accepts any non-empty text without
        // a leading '@' as a plain object name and would take "template:Door" for one.
        constexpr std::string_view kTemplatePrefix = "template:";
        SceneObject* object = nullptr;
        if (path.starts_with(kTemplatePrefix)) {
            object = engine_.Templates().Get(path.substr(kTemplatePrefix.size())).Get();
        } else if (std::optional<Target> target = ReadTarget(path)) {
            object = probe_.Find(*target);
        }
        // One message covers an unknown template, text that names no target and a target that is
        // not in the game. `assign` is never called with null.
        if (!object) return Error("no object \"" + path + "\"");
        // `assign` runs before this method returns, so the referenced object must already exist.
        // The text it returns says why the object does not fit.
        if (std::optional<std::string> misfit = assign(object)) Error(*misfit);
    }
    std::optional<int> LayerIndex(std::string_view name) override {
        int index = engine_.Layers().Index(name);
        // A negative index means the layer name is unknown.
        return index < 0 ? std::nullopt : std::optional<int>(index);
    }
    std::string LayerName(int index) override { return engine_.Layers().Name(index); }

    const std::string& ErrorText() const { return error_; }

private:
    const Probe& probe_;
    Engine& engine_;
    std::string error_;
};

std::optional<std::size_t> VectorIndex(std::string_view member) {
    if (member == "x") return 0;
    if (member == "y") return 1;
    if (member == "z") return 2;
    if (member == "w") return 3;
    return std::nullopt;
}

/// The part of `whole` a member names, or nullptr.
Value* Member(Value& whole, const std::string& member) {
    // The result points into `whole`, so it is valid only while `whole` lives and keeps its shape.
    // Write relies on this to edit one part in place.
    if (whole.IsArray()) {
        auto index = VectorIndex(member);
        // "w" is a known name but exists only in arrays of four or more; on a three-element array
        // its index 3 fails the size check.
        if (!index || *index >= whole.AsArray().size()) return nullptr;
        return &whole.AsArray()[*index];
    }
    if (whole.IsObject()) {
        for (auto& [key, value] : whole.AsObject()) {
            if (key == member) return &value;
        }
    }
    return nullptr;
}

Fault NotFound(std::string message) {
    return {false, std::move(message)};
}
Fault BadValue(std::string message) {
    return {true, std::move(message)};
}

/// Reads `value` as a T and hands it to `apply`; false when it does not fit.
template <class T, class F>
bool ReadInto(const Value& value, FieldReader& reader, F&& apply) {
    // `apply` gets only a fully read T, so a refused value never reaches the object's setter.
    T read{};
    if (!FieldCodec<T>::Read(value, read, reader)) return false;
    apply(read);
    return true;
}

// An empty array counts as all numbers.
bool AllNumbers(const Value::Array& a) {
    for (const Value& v : a) {
        if (!v.IsNumber()) return false;
    }
    return true;
}

bool Equal(const Value& a, const Value& b) {
    // Both sides are narrowed first because the game holds floats: a stored 0.1f widens to about
    // 0.1000000015, which differs from the script's double 0.1 until both are floats again.
    if (a.IsNumber() && b.IsNumber()) return float(a.AsNumber()) == float(b.AsNumber());
    if (a.IsArray() && b.IsArray()) {
        const Value::Array& x = a.AsArray();
        const Value::Array& y = b.AsArray();
        if (x.size() != y.size()) return false;
        // Number lists are judged by the distance between them as points, not element by element,
        // so small errors in several elements add up: [0, 0] against [3, 4] gives 9 + 16 = 25 for
        // the squared distance.
        if (AllNumbers(x) && AllNumbers(y)) {
            double distanceSq = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                double d = double(float(x[i].AsNumber())) - double(float(y[i].AsNumber()));
                distanceSq += d * d;
            }
            return distanceSq < double(kVectorEqualSq);
        }
        // Lists holding anything but numbers must match in order. The recursion still gives nested
        // numbers and vectors their tolerant comparison.
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!Equal(x[i], y[i])) return false;
        }
        return true;
    }
    if (a.IsObject() && b.IsObject()) {
        // With equal sizes, finding each key of `a` in `b` is enough, and the order of keys does
        // not matter.
        if (a.AsObject().size() != b.AsObject().size()) return false;
        for (const auto& [key, value] : a.AsObject()) {
            const Value* other = b.Find(key);
            if (!other || !Equal(value, *other)) return false;
        }
        return true;
    }
    // Strings, booleans, nulls and pairs of different kinds end up here and must match exactly.
    return a == b;
}

}  // namespace

SceneObject* Probe::Find(const Target& target) const {
    if (!target.tag.empty()) {
        SceneObject* tagged = engine_.FindWithTag(target.tag);
        // A bare tag names the tagged object itself; "@Player/Hand" goes on to look for "Hand"
        // beneath it.
        if (!tagged || target.path.empty()) return tagged;
        return tagged->FindChild(target.path);
    }
    // A slash makes the text a path, tried in each loaded scene in turn; the first scene that has
    // it wins. Text without one is a bare name and takes the search further down.
    if (target.path.find('/') != std::string::npos) {
        for (Scene* scene : engine_.Scenes().Loaded()) {
            if (SceneObject* found = scene->FindPath(target.path)) return found;
        }
        return nullptr;
    }
    // An active object is preferred, so an inactive one with the same name is found only when this
    // lookup fails.
    if (SceneObject* active = engine_.Find(target.path)) return active;
    for (SceneObject* object : engine_.AllObjects(true)) {
        if (object->Name() == target.path) return object;
    }
    return nullptr;
}

Component* Probe::FindComponent(SceneObject& object, const std::string& type) const {
    const TypeInfoBase* info = TypeRegistry::Get().Find(type);
    // An unknown type gives the same null as an absent component; callers report both as "has no".
    if (!info) return nullptr;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        // The first living component that fits wins, so when an object has several of a type, only
        // the first can be reached.
        if (c.IsAlive() && info->Fits(c)) return &c;
    }
    return nullptr;
}

std::optional<Value> Probe::Read(const Printable& what, Fault& fault) const {
    switch (what.kind) {
        case Printable::Kind::Scene: {
            Scene* active = engine_.Scenes().ActiveScene();
            // No active scene reads as null rather than as a fault, so a script can compare with
            // null.
            return active ? Value(active->Name()) : Value();
        }
        case Printable::Kind::Pref: {
            auto type = prefs_.TypeOf(what.pref);
            // A key that was never stored also reads as null, which lets a script check that a
            // preference is absent.
            if (!type) return Value();
            switch (*type) {
                case PrefType::Int:
                    return Value(double(prefs_.GetInt(what.pref)));
                case PrefType::Float:
                    return Value(prefs_.GetFloat(what.pref));
                case PrefType::String:
                    return Value(prefs_.GetString(what.pref));
            }
            return Value();
        }
        case Printable::Kind::Field: {
            SceneObject* object = Find(what.target);
            if (!object) {
                fault = NotFound("no object " + what.target.text);
                return std::nullopt;
            }
            return ReadField(*object, what.field, fault);
        }
    }
    return std::nullopt;
}

std::optional<Value> Probe::ReadWhole(SceneObject& object, const FieldPath& field, Fault& fault) const {
    const Transform& t = object.GetTransform();
    // With no component named, the field is one of the object's own values, and the transform is
    // given in local terms, relative to the parent.
    if (field.component.empty()) {
        if (field.name == "position") return FieldCodec<Vec3>::Write(t.LocalPosition());
        if (field.name == "rotation") return FieldCodec<Quat>::Write(t.LocalRotation());
        if (field.name == "scale") return FieldCodec<Vec3>::Write(t.LocalScale());
        // This is "active": the parser lets through only the four object field names, and the
        // other three are handled above. A fifth name would need its own branch here.
        return Value(object.ActiveSelf());
    }
    Component* c = FindComponent(object, field.component);
    if (!c) {
        fault = NotFound(object.Path() + " has no " + field.component);
        return std::nullopt;
    }
    // The component's own type is searched, which can differ from the type named in the script,
    // since FindComponent accepts whatever fits. `write` goes from the component to a Value;
    // `read`, used in WriteWhole, goes the other way.
    if (const FieldInfo* info = c->Type().FindField(field.name)) return info->write(c);
    // Comes after the declared fields, so a component that declares its own "enabled" is read
    // through that declaration.
    if (field.name == kEnabledField) return Value(c->Enabled());
    // A subtype that does not declare its base's fields.
    fault = BadValue(field.component + " has no field \"" + field.name + "\"");
    return std::nullopt;
}

std::optional<Value> Probe::ReadField(SceneObject& object, const FieldPath& field, Fault& fault) const {
    std::optional<Value> whole = ReadWhole(object, field, fault);
    if (!whole) return std::nullopt;
    Value* at = &*whole;
    // Each member narrows the value found by the one before. With a position of [4, 5, 6], "x"
    // picks element 0 and yields 4; a further member would fail, as a number has no parts.
    for (const std::string& member : field.members) {
        at = Member(*at, member);
        if (!at) {
            fault = BadValue(field.text + ": no member \"" + member + "\"");
            return std::nullopt;
        }
    }
    // Returns a copy, since `whole` ends with this call.
    return *at;
}

std::optional<Fault> Probe::WriteWhole(SceneObject& object, const FieldPath& field,
                                       const Value& value) const {
    // A new reader for each write keeps errors of earlier writes out of this result.
    ScriptReader reader(*this, engine_);
    Transform& t = object.GetTransform();
    bool ok = false;
    if (field.component.empty()) {
        if (field.name == "active")
            ok = ReadInto<bool>(value, reader, [&](bool active) { object.SetActive(active); });
        else if (field.name == "rotation")
            ok = ReadInto<Quat>(value, reader, [&](Quat rotation) { t.SetLocalRotation(rotation); });
        else if (field.name == "position")
            ok = ReadInto<Vec3>(value, reader, [&](Vec3 position) { t.SetLocalPosition(position); });
        else
            ok = ReadInto<Vec3>(value, reader, [&](Vec3 scale) { t.SetLocalScale(scale); });
    } else {
        Component* c = FindComponent(object, field.component);
        if (!c) return NotFound(object.Path() + " has no " + field.component);
        if (const FieldInfo* info = c->Type().FindField(field.name)) {
            ok = true;  // a setter that throws is an engine error, logged, not a bad value
            Guarded(c, "set " + field.name, [&] { ok = info->read(c, value, reader); });
        } else {
            ok = ReadInto<bool>(value, reader, [&](bool enabled) { c->SetEnabled(enabled); });
        }
    }
    // The reader's text is checked first because it says what was wrong; the general message below
    // is for a refusal without an explanation.
    if (!reader.ErrorText().empty()) return BadValue(field.text + ": " + reader.ErrorText());
    if (!ok) return BadValue(field.text + ": the value was refused");
    return std::nullopt;
}

std::optional<Fault> Probe::Write(const Target& target, const FieldPath& field, const Value& value) const {
    SceneObject* object = Find(target);
    if (!object) return NotFound("no object " + target.text);
    // Replacing a whole field needs no read first.
    if (field.members.empty()) return WriteWhole(*object, field, value);
    Fault fault;
    // Setters take whole values, so the current one is read to keep the parts the script does not
    // name: writing 9 to "position.x" of [4, 5, 6] sends [9, 5, 6].
    std::optional<Value> whole = ReadWhole(*object, field, fault);
    if (!whole) return fault;
    Value* at = &*whole;
    for (const std::string& member : field.members) {
        at = Member(*at, member);
        if (!at) return BadValue(field.text + ": no member \"" + member + "\"");
    }
    *at = value;
    // `at` pointed into `whole`, so `whole` now carries the change.
    return WriteWhole(*object, field, *whole);
}

std::optional<Fault> Probe::Call(const sl::drive::Call& call) const {
    SceneObject* object = Find(call.target);
    if (!object) return NotFound("no object " + call.target.text);
    Component* c = FindComponent(*object, call.component);
    if (!c) return NotFound(object->Path() + " has no " + call.component);
    // The parser checked the operation against the type named in the script; the component found
    // may be of another type that fits, so it is checked again.
    const OperationInfo* op = c->Type().FindOperation(call.operation);
    if (!op) return BadValue(call.component + " has no operation \"" + call.operation + "\"");
    ScriptReader reader(*this, engine_);
    // A call without an argument passes a null Value.
    Value argument = call.argument.value_or(Value());
    Guarded(c, "call " + call.operation, [&] { op->call(c, argument, reader); });
    // Holds problems met while reading the argument, such as a reference to an object that is not
    // there. They surface only after the operation was entered.
    if (!reader.ErrorText().empty()) return BadValue(call.operation + ": " + reader.ErrorText());
    return std::nullopt;
}

bool Holds(const Value& actual, Comparison op, const Value& expected, std::string* why) {
    switch (op) {
        case Comparison::Equal:
            return Equal(actual, expected);
        case Comparison::NotEqual:
            return !Equal(actual, expected);
        case Comparison::Less:
        case Comparison::Greater:
            break;
    }
    // Ordering needs numbers on both sides. The message names only `actual`, because the script
    // parser already refuses < and > with an expected value that is not a number.
    if (!actual.IsNumber() || !expected.IsNumber()) {
        if (why) *why = actual.ToJson() + " is not a number";
        return false;
    }
    // Narrowed as in Equal, so a value that counts as equal to the expected number is neither less
    // nor greater.
    float a = float(actual.AsNumber());
    float b = float(expected.AsNumber());
    return op == Comparison::Less ? a < b : a > b;
}

}  // namespace sl::drive
