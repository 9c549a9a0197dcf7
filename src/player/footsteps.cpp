/*
 * Posts a footstep event at intervals while its object moves. Each step measures the distance from
 * the last position kept, and a step that moved far enough adds its scaled time to a timer, which
 * releases the sound once it has passed playInterval. With hasJump set, steps in the air or at a
 * standstill are silenced, and the volume scale calls do nothing.
 */
#include "player/footsteps.h"

#include <cmath>

#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

void Footsteps::Describe(TypeInfo<Footsteps>& type) {
    type.Field("FootStepEvent", &Footsteps::FootStepEvent)
        .Field("hasJump", &Footsteps::hasJump)
        .Field("distThreshold", &Footsteps::distThreshold)
        .Field("playInterval", &Footsteps::playInterval)
        .Field("VolumeScaleRtpc", &Footsteps::VolumeScaleRtpc)
        .Operation("SetWalkSpeedScale", &Footsteps::SetWalkSpeedScale)
        .Operation("ResetWalkSpeedScale", &Footsteps::ResetWalkSpeedScale)
        .Operation("SetWalkVolumeScale", &Footsteps::SetWalkVolumeScale)
        .Operation("ResetWalkVolumeScale", &Footsteps::ResetWalkVolumeScale);
}

SceneObject& Footsteps::Host() const {
    return host_ ? *host_ : Object();
}

void Footsteps::OnWake() {
    lastPosition_ = GetTransform().Position();
    if (SceneObject* parent = Object().Parent()) host_ = parent;
    if (hasJump) {
        if (SceneObject* parent = Object().Parent()) {
            controller_ = parent->GetComponentInParent<QuilloController>();
            character_ = parent->GetComponentInParent<CharacterBehavior>();
        }
    }
}

void Footsteps::OnStep() {
    const Vec3 position = GetTransform().Position();
    QuilloController* controller = controller_.Get();
    const bool onLadder = controller && controller->LadderColliding();
    if (hasJump && controller && character_) {
        const bool airborne = !controller->State().IsGrounded() && !onLadder;
        if (airborne || std::abs(controller->Speed().x) < kStillSpeed) {
            // Moving the reference along keeps the distance of a jump from counting on landing,
            // and the cleared timer makes the first sound wait a whole interval.
            timer_ = 0;
            lastPosition_ = position;
            return;
        }
    }
    const Vec3 moved = position - lastPosition_;
    // On a ladder only the climb counts, elsewhere only the walk over the ground.
    const float distance = onLadder ? std::abs(moved.y) : std::sqrt(moved.x * moved.x + moved.z * moved.z);
    // lastPosition_ stays put here, so slow movement adds up over several steps until it exceeds
    // the threshold; the time of the skipped steps is not counted.
    if (distance <= distThreshold) return;
    // Tested before this step's time is added. With playInterval 0.25 and 0.125 per moving step,
    // the timer reads 0.375 after the third step and the fourth one posts.
    if (timer_ > playInterval) {
        FootStepEvent.Post(Host());
        timer_ = 0;
    }
    timer_ += Time::DeltaTime() * speedScale_;
    lastPosition_ = position;
}

void Footsteps::SetWalkSpeedScale(float scale) {
    speedScale_ = scale;
}

void Footsteps::ResetWalkSpeedScale() {
    speedScale_ = 1;
}

void Footsteps::SetWalkVolumeScale(float volume) {
    if (!hasJump) SetSoundParameter(VolumeScaleRtpc, volume);
}

void Footsteps::ResetWalkVolumeScale() {
    if (!hasJump) ResetSoundParameter(VolumeScaleRtpc);
}

}  // namespace sl
