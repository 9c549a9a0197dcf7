#pragma once
/// Base of components that act on sound when notifications chosen in level data arrive: the
/// object waking, starting, being switched on or off or destroyed, or a trigger contact.

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

enum class SoundTriggerKind { Wake, Start, Enable, Disable, Destroy, TriggerEnter, TriggerExit };

template <>
struct EnumNames<SoundTriggerKind> {
    static constexpr std::pair<std::string_view, SoundTriggerKind> kNames[] = {
        {"Wake", SoundTriggerKind::Wake},
        {"Start", SoundTriggerKind::Start},
        {"Enable", SoundTriggerKind::Enable},
        {"Disable", SoundTriggerKind::Disable},
        {"Destroy", SoundTriggerKind::Destroy},
        {"TriggerEnter", SoundTriggerKind::TriggerEnter},
        {"TriggerExit", SoundTriggerKind::TriggerExit},
    };
};

class SoundTrigger : public Component {
public:
    /// The notifications that call `HandleEvent`.
    std::vector<SoundTriggerKind> triggers;

    /// What the component does when one of its notifications arrives (`from` is then its own
    /// object); game code may call it with another.
    virtual void HandleEvent(SceneObject& from) = 0;

    bool Listens(SoundTriggerKind kind) const {
        return std::find(triggers.begin(), triggers.end(), kind) != triggers.end();
    }

    static void Describe(TypeInfo<SoundTrigger>& type) { type.Field("triggers", &SoundTrigger::triggers); }

protected:
    /// One notification arrived; the base calls `HandleEvent` when it is listed.
    virtual void Trigger(SoundTriggerKind kind, SceneObject& from) {
        if (Listens(kind)) HandleEvent(from);
    }

    void OnWake() override { Trigger(SoundTriggerKind::Wake, Object()); }
    void OnStart() override { Trigger(SoundTriggerKind::Start, Object()); }
    void OnEnable() override { Trigger(SoundTriggerKind::Enable, Object()); }
    void OnDisable() override { Trigger(SoundTriggerKind::Disable, Object()); }
    void OnDestroy() override { Trigger(SoundTriggerKind::Destroy, Object()); }
    void OnTriggerEnter(Collider&) override { Trigger(SoundTriggerKind::TriggerEnter, Object()); }
    void OnTriggerExit(Collider&) override { Trigger(SoundTriggerKind::TriggerExit, Object()); }
};

}  // namespace sl
