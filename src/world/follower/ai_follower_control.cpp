/*
 * Decides on each fixed step whether to follow the leader, picks a look point, and hands move,
 * look point and look weight to the character driver. The step only reads the weight;
 * BlendLookWeight ramps it frame by frame and RestoreLookWeight then sets it to -1. A change of
 * following or a call to SetLookatTarget starts a blend, after stopping the former routines so
 * that two never write the weight at once.
 */
#include "world/follower/ai_follower_control.h"

#include <cmath>

#include "platform/math/scalar.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "story/cues/third_person_character.h"

namespace sl {

void AIFollowerControl::Describe(TypeInfo<AIFollowerControl>& type) {
    type.Property("character", &AIFollowerControl::GetCharacter, &AIFollowerControl::SetCharacter)
        .Field("target", &AIFollowerControl::target)
        .Field("targetChangeTolerance", &AIFollowerControl::targetChangeTolerance)
        .Field("lookatTarget", &AIFollowerControl::lookatTarget)
        .Field("lookTargetDistance", &AIFollowerControl::lookTargetDistance)
        .Field("lookTargetHeight", &AIFollowerControl::lookTargetHeight)
        .Field("lookBlendTime", &AIFollowerControl::lookBlendTime)
        .Field("targetCharacter", &AIFollowerControl::targetCharacter);
}

void AIFollowerControl::OnWake() {
    character_ = GetComponent<ThirdPersonCharacter>();
    if (target) targetCharacter = target->GetComponent<ThirdPersonCharacter>();
    for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
        SceneObject& child = Object().Child(i);
        if (child.Name() == "Lookat") {
            defaultLookTarget_ = &child;
            break;
        }
    }
    // A blend out clears lookatTarget, so this copy lets a standing follower go on looking at the
    // target it woke with.
    if (lookatTarget) wakeLookTarget_ = lookatTarget;
}

Vec3 AIFollowerControl::LookPoint() const {
    if (lookatTarget) return lookatTarget->GetTransform().Position();
    if (defaultLookTarget_) return defaultLookTarget_->GetTransform().Position();
    return GetTransform().Position() + GetTransform().Forward() * lookTargetDistance;
}

// Needs both latched facings to have the same sign, a wide enough gap, and the leader moving away.
// With tolerance 1 and dx 3, a leader move of x 0.5 is followed, while -0.5, coming back, is not;
// at dx 0.5 neither is.
bool AIFollowerControl::ShouldFollow(float dx) const {
    return leaderForwardX_ * ownForwardX_ > 0 && std::abs(dx) >= targetChangeTolerance &&
           dx * targetCharacter->MoveInput().x > 0;
}

void AIFollowerControl::OnFixedStep() {
    if (!character_) return;
    Vec3 look = LookPoint();
    if (!target || !targetCharacter) {
        character_->Move(Vec3{0}, false, false, look, lookWeight_);
        return;
    }
    // Each facing is latched by the first step in which it points along x at all.
    if (leaderForwardX_ == 0) leaderForwardX_ = target->GetTransform().Forward().x;
    if (ownForwardX_ == 0) ownForwardX_ = GetTransform().Forward().x;
    const bool wasFollowing = following_;
    const Vec3 leader = target->GetTransform().Position();
    const float dx = leader.x - GetTransform().Position().x;
    following_ = ShouldFollow(dx);
    // The gap to the leader is scaled up to put the point far beyond the leader: from x 2 with the
    // leader at x 5 and a distance of 1000000, it lies at x 3000005.
    if (!following_ && !lookatTarget) {
        look = wakeLookTarget_ ? wakeLookTarget_->GetTransform().Position()
                               : leader + (leader - GetTransform().Position()) * lookTargetDistance +
                                     target->GetTransform().Up() * lookTargetHeight;
    }
    // Starting to follow blends the gaze out, stopping blends it in. As following_ begins true, a
    // follower that stands from its first step blends in at once.
    if (following_ != wasFollowing) StartBlend(following_);
    character_->Move(following_ ? targetCharacter->MoveInput() : Vec3{0}, false, false, look, lookWeight_);
}

void AIFollowerControl::SetLookatTarget(Ref<SceneObject> newTarget) {
    if (newTarget) lookatTarget = newTarget;
    // For a null target the old lookatTarget stays set until the blend ends, so the gaze fades out
    // from it without jumping first.
    StartBlend(!newTarget);
}

void AIFollowerControl::StopLookRoutines() {
    StopRoutine(blend_);
    StopRoutine(restore_);
}

void AIFollowerControl::StartBlend(bool restore) {
    StopLookRoutines();
    blend_ = Start(BlendLookWeight(restore));
}

Routine AIFollowerControl::BlendLookWeight(bool restore) {
    float t = 0;
    // With a blend time of 1, the weight after 0.25 seconds is 0.25 going in or 0.75 going out. A
    // time of 0 skips the loop, and with it the division.
    while (t < lookBlendTime) {
        const float share = Clamp01(t / lookBlendTime);
        lookWeight_ = restore ? 1 - share : share;
        t += Time::DeltaTime();
        co_await NextFrame();
    }
    lookWeight_ = 1;
    if (restore) {
        lookWeight_ = 0;
        lookatTarget = nullptr;
    }
    restore_ = Start(RestoreLookWeight());
}

Routine AIFollowerControl::RestoreLookWeight() {
    // Keeps the end weight of the blend until the next frame; after a blend out, the gaze then
    // returns to a point chosen without lookatTarget.
    co_await NextFrame();
    lookWeight_ = -1;
}

}  // namespace sl
