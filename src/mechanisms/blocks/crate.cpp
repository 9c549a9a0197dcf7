/*
 * Polls the controller each step for the moment of landing, picks the land switch from the surface
 * underfoot or the crate's own component, and posts the event after the switch is set.
 */
#include "mechanisms/blocks/crate.h"

#include "level/object_spawner.h"
#include "platform/audio/audio_switch.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"
#include "player/surface_modifier.h"

namespace sl {

void Crate::Describe(TypeInfo<Crate>& type) {
    type.Field("LandEvent", &Crate::LandEvent);
}

void Crate::OnWake() {
    controller_ = GetComponent<QuilloController>();
    defaultLandSwitch_ = GetComponent<AudioSwitch>();
}

void Crate::OnStep() {
    const QuilloController* controller = controller_.Get();
    if (controller && controller->State().JustGotGrounded && controller->StandingOn()) FXPlayLandSound();
}

// Landing on wood, wood and then stone sets the switch twice, while the caller still posts the
// event three times.
void Crate::ApplySwitch(const SoundSwitch& landSwitch) {
    // Set only on a change: the object keeps the last one.
    if (landSwitch == currLandSwitch_) return;
    currLandSwitch_ = landSwitch;
    landSwitch.Set(Object());
}

void Crate::FXPlayLandSound() {
    const QuilloController* controller = controller_.Get();
    const SurfaceModifier* surface =
        controller && controller->StandingOn() ? controller->StandingOnSurfaceModifier() : nullptr;
    if (surface) {
        // Leaves before the post, so the fallback switch is not used for a surface that has a
        // modifier but no land switch.
        if (surface->xaSwitchLand.Empty()) return;
        ApplySwitch(surface->xaSwitchLand);
    } else if (const AudioSwitch* fallback = defaultLandSwitch_.Get()) {
        ApplySwitch(fallback->value);
    }
    // Posted last, so that it sounds with the switch just applied. With neither a surface modifier
    // nor a default switch it still plays, with whatever switch the object has.
    LandEvent.Post(Object());
}

void Crate::OnDisable() {
    ObjectSpawner::Recycle(&Object(), true);
}

}  // namespace sl
