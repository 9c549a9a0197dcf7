/*
 * Each step writes a blend of the waking scale and `TargetScale`, then adds the frame's time.
 * `time_` is also the state: negative means idle, and starting sets it to 0.
 */
#include "world/effects/auto_scale.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/math/vector_ops.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace sl {

SceneObject* AutoScale::Scaled() const {
    if (Target) return Target.Get();
    // A set target that is gone reads empty but keeps its handle.
    return Target.RawHandle().generation != 0 ? nullptr : &Object();
}

void AutoScale::OnWake() {
    if (SceneObject* scaled = Scaled()) startScale_ = scaled->GetTransform().LocalScale();
}

void AutoScale::OnStep() {
    if (time_ < 0) return;
    SceneObject* scaled = Scaled();
    if (!scaled) return;
    // A Duration of 0 or less gives a share of 1, so the first step jumps to the target and
    // finishes.
    const float share = Duration > 0 ? std::clamp(time_ / Duration, 0.0f, 1.0f) : 1.0f;
    scaled->GetTransform().SetLocalScale(Lerp(startScale_, TargetScale, share));
    // Tested after the write, so the closing step has already set the full target scale.
    if (time_ < Duration) {
        time_ += Time::DeltaTime();
        return;
    }
    time_ = kIdle;
    SetEnabled(false);
    if (GameManager* game = GameManager::Instance()) {
        for (const Ref<SceneObject>& element : triggersWhenFinished) game->StartTrigger(element);
    }
}

}  // namespace sl
