#pragma once
/// Components that play a sound event on their object: `SoundEmitter` posts it when told (by
/// code, a named message or a listed notification) and stops it on its stop notifications;
/// `AmbientSound` is the same for sounds that belong to the object being on, so by default it
/// also stops what it plays when switched off.

#include <vector>

#include "platform/audio/sound_refs.h"
#include "platform/audio/sound_trigger.h"

namespace sl {

class SoundEmitter : public SoundTrigger {
public:
    SoundEvent event;
    /// The notifications that stop the event on this object, over `fadeOut` seconds.
    std::vector<SoundTriggerKind> stopOn;
    float fadeOut = 0;

    /// Posts the event on this object; 0 when nothing plays.
    PlayingId Post();
    /// Stops the event on this object over `fadeSeconds` (0: at once).
    void Stop(float fadeSeconds);
    /// Whether an instance this emitter posted still plays (fading ones included).
    bool IsPlaying() const;

    void HandleEvent(SceneObject& from) override;

    static void Describe(TypeInfo<SoundEmitter>& type);

protected:
    void Trigger(SoundTriggerKind kind, SceneObject& from) override;

private:
    std::vector<PlayingId> posted_;
};

class AmbientSound final : public SoundEmitter {
public:
    AmbientSound() { stopOn = {SoundTriggerKind::Disable}; }

    static void Describe(TypeInfo<AmbientSound>& type) { type.Base<SoundEmitter>(); }
};

}  // namespace sl
