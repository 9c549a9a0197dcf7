/*
 * Writes back the world rotation captured on wake at each unpaused step, so turns inherited from a
 * carrier don't last, and derives the speed from the move since the last such step.
 */
#include "player/keep_rotation.h"

#include "core/game_manager.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace sl {

void KeepRotation::Describe(TypeInfo<KeepRotation>& type) {
    type.Property("CurrentSpeed", &KeepRotation::CurrentSpeed, &KeepRotation::SetCurrentSpeed);
}

void KeepRotation::OnWake() {
    worldRotation_ = GetTransform().Rotation();
}

void KeepRotation::OnStart() {
    previousPosition_ = GetTransform().Position();
}

void KeepRotation::OnStep() {
    if (GameManager* gm = GameManager::Instance(); gm && gm->Paused()) return;
    Transform& tm = GetTransform();
    tm.SetRotation(worldRotation_);
    float frameTime = Time::DeltaTime();
    if (frameTime < kMinFrameTime) frameTime = Time::UnscaledDeltaTime();
    const Vec3 position = tm.Position();
    // Moving 0.2 units in 0.02 s gives 10. With no time elapsed the last speed stays, which avoids
    // dividing by zero.
    if (frameTime > 0) currentSpeed_ = (position - previousPosition_) / frameTime;
    previousPosition_ = position;
}

}  // namespace sl
