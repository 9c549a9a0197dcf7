/*
 * Runs the bindings that level data attaches to a widget's event, and reads and writes them as
 * data. ReadBindings checks keys, component type and operation while loading, so a misspelt name
 * is reported there and not at the first click. CallBindings looks up the same names again at each
 * call, finds the component on the target and passes it the constant or the widget's value. A
 * binding that cannot be carried out is logged, and the next one still gets its turn.
 */
#include "platform/ui/ui_event.h"

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

/// Reports problems with an operation's argument while the game runs.
class CallReader final : public FieldReader {
public:
    explicit CallReader(std::string where) : where_(std::move(where)) {}
    void Error(std::string_view message) override { log::Error("{}: {}", where_, message); }
    // References are resolved after loading, a step that a call made during play does not have, so
    // such an argument is refused.
    void ResolveLater(std::string, std::function<std::optional<std::string>(SceneObject*)>) override {
        log::Error("{}: an argument cannot name an object", where_);
    }
    std::optional<int> LayerIndex(std::string_view name) override {
        // Without an engine there are no layers to search, and the name counts as unknown.
        int index = Engine::Exists() ? Engine::Current().Layers().Index(name) : -1;
        return index < 0 ? std::nullopt : std::optional<int>(index);
    }
    std::string LayerName(int index) override { return detail::LayerNameFor(index); }

private:
    std::string where_;
};

// Keys outside this list make ReadBindings fail, so a new key must be added here as well as to the
// reading and writing below.
constexpr std::string_view kBindingKeys[] = {"target", "component", "operation", "argument", "dynamic"};

}  // namespace

void UiEventBase::CallBindings(const Value& value) const {
    // A handler may change the bindings; call the ones there were at the start.
    std::vector<EventBinding> calls = bindings;
    for (const EventBinding& b : calls) {
        // Asked for at each binding's turn and not up front, since an earlier call may have
        // changed the scene.
        SceneObject* target = b.target.Get();
        std::string where = fmt::format("{}.{}", b.component, b.operation);
        if (!target) {
            log::Error("a UI binding to {} has lost its target", where);
            continue;
        }
        where = target->Path() + ": " + where;
        const TypeInfoBase* type = TypeRegistry::Get().Find(b.component);
        const OperationInfo* op = type ? type->FindOperation(b.operation) : nullptr;
        Component* component = nullptr;
        // Takes the first living component that fits the type, so of two matching ones on an
        // object only the first is called. An unknown type skips the loop and ends in the message
        // below.
        for (std::size_t i = 0; type && i < target->ComponentCount() && !component; ++i) {
            Component& c = target->ComponentAt(i);
            if (c.IsAlive() && type->Fits(c)) component = &c;
        }
        if (!op || !component) {
            log::Error("{}: the object has no such component", where);
            continue;
        }
        CallReader reader(where);
        Guarded(component, "a UI binding", [&] {
            op->call(static_cast<Component*>(component), b.dynamic ? value : b.argument, reader);
        });
    }
}

namespace detail {

// Replaces what `out` held; an empty list is valid. On failure the error goes to the reader and
// `out` may be left partly filled, so the caller must heed the result.
bool ReadBindings(const Value& v, std::vector<EventBinding>& out, FieldReader& r) {
    if (!v.IsArray()) return r.Error("expected a list of bindings"), false;
    out.assign(v.AsArray().size(), EventBinding{});
    for (std::size_t i = 0; i < out.size(); ++i) {
        const Value& entry = v.AsArray()[i];
        EventBinding& b = out[i];
        if (!entry.IsObject()) return r.Error("expected a binding object"), false;
        for (const auto& [key, value] : entry.AsObject()) {
            if (std::find(std::begin(kBindingKeys), std::end(kBindingKeys), key) == std::end(kBindingKeys))
                return r.Error("unknown binding key \"" + key + "\""), false;
        }
        const Value* target = entry.Find("target");
        const Value* component = entry.Find("component");
        const Value* operation = entry.Find("operation");
        if (!target || !component || !operation)
            return r.Error("a binding needs a target, a component and an operation"), false;
        if (!FieldCodec<Ref<SceneObject>>::Read(*target, b.target, r)) return false;
        if (!FieldCodec<std::string>::Read(*component, b.component, r)) return false;
        if (!FieldCodec<std::string>::Read(*operation, b.operation, r)) return false;
        // Kept as raw data: whether it suits the operation is not checked here, but shows when the
        // operation is called.
        if (const Value* argument = entry.Find("argument")) b.argument = *argument;
        if (const Value* dynamic = entry.Find("dynamic");
            dynamic && !FieldCodec<bool>::Read(*dynamic, b.dynamic, r))
            return false;
        const TypeInfoBase* type = TypeRegistry::Get().Find(b.component);
        if (!type) return r.Error("unknown component type \"" + b.component + "\""), false;
        if (!type->FindOperation(b.operation))
            return r.Error(b.component + " has no operation \"" + b.operation + "\""), false;
    }
    return true;
}

Value WriteBindings(const std::vector<EventBinding>& bindings) {
    Value::Array out;
    for (const EventBinding& b : bindings) {
        Value entry = Value::Object{};
        entry.Set("target", FieldCodec<Ref<SceneObject>>::Write(b.target));
        entry.Set("component", b.component);
        entry.Set("operation", b.operation);
        // Defaults are left out: a missing argument reads back as null and a missing `dynamic` as
        // false, so the bindings survive a round trip.
        if (!b.argument.IsNull()) entry.Set("argument", b.argument);
        if (b.dynamic) entry.Set("dynamic", true);
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace detail
}  // namespace sl
