/*
 * Looks the emitter up on the holder at each call and caches nothing, so a holder may gain or lose
 * its emitter between calls.
 */
#include "world/creatures/ambient_event.h"

#include "platform/audio/sound_emitter.h"
#include "platform/scene/scene_object.h"

namespace sl {

void PostAmbient(SceneObject* holder) {
    if (AmbientSound* emitter = holder ? holder->GetComponent<AmbientSound>() : nullptr) emitter->Post();
}

void StopAmbient(SceneObject* holder, float fadeSeconds) {
    if (AmbientSound* emitter = holder ? holder->GetComponent<AmbientSound>() : nullptr)
        emitter->Stop(fadeSeconds);
}

}  // namespace sl
