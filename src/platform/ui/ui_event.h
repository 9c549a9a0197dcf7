#pragma once
/// A widget's event: handlers added from code, and bindings from level data that call a declared
/// operation of a component on some object, with a constant or with the widget's value:
///
///     "onClick": [{ "target": "../Door", "component": "Door", "operation": "Open", "argument": 3 }]
///     "onValueChanged": [{ "target": "/Audio", "component": "Mixer", "operation": "SetVolume",
///                          "dynamic": true }]

#include <string>
#include <vector>

#include "platform/scene/event.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/scene_object.h"

namespace sl {

struct EventBinding {
    Ref<SceneObject> target;
    /// A registered component type, and one of its declared operations.
    std::string component;
    std::string operation;
    /// Passed when not `dynamic`; null passes the operation's default.
    Value argument;
    /// Pass the widget's value instead of `argument`.
    bool dynamic = false;
};

class UiEventBase {
public:
    std::vector<EventBinding> bindings;

protected:
    /// Calls each binding in order; `value` is the widget's value (null for none). A binding whose
    /// target or component is gone is logged and skipped.
    void CallBindings(const Value& value) const;
};

template <class... A>
class UiEvent final : public UiEventBase {
public:
    /// Handlers from code; not copied with the bindings when an object is cloned.
    Event<A...> listeners;

    UiEvent() = default;
    UiEvent(const UiEvent& other) : UiEventBase(other) {}
    UiEvent& operator=(const UiEvent& other) {
        bindings = other.bindings;
        return *this;
    }

    /// Bindings first, in data order, then handlers from code.
    void Invoke(A... args) {
        Value value;
        if constexpr (sizeof...(A) == 1) value = (FieldCodec<std::remove_cvref_t<A>>::Write(args), ...);
        CallBindings(value);
        listeners.Invoke(args...);
    }
};

namespace detail {
bool ReadBindings(const Value& v, std::vector<EventBinding>& out, FieldReader& r);
Value WriteBindings(const std::vector<EventBinding>& bindings);
}  // namespace detail

template <class... A>
struct FieldCodec<UiEvent<A...>> {
    static bool Read(const Value& v, UiEvent<A...>& out, FieldReader& r) {
        return detail::ReadBindings(v, out.bindings, r);
    }
    static Value Write(const UiEvent<A...>& in) { return detail::WriteBindings(in.bindings); }
    static void Remap(UiEvent<A...>& e, const RefRemap& map) {
        for (EventBinding& b : e.bindings) FieldCodec<Ref<SceneObject>>::Remap(b.target, map);
    }
};

}  // namespace sl
