/*
 * Walks a character sideways on its own at AutoSpeed, or holds it still with its head toward a
 * target. StopMovement decides which of the two step methods drives the character, so they never
 * both call Move under the same setting. The walk follows the camera's right axis, while the
 * limits compare world x positions.
 */
#include "story/cues/third_person_user_control.h"

#include <algorithm>

#include "platform/math/vector_ops.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"
#include "story/cues/third_person_character.h"

namespace sl {

namespace {
/// How far ahead the man looks when nothing is to be looked at.
constexpr float kLookAhead = 100;
}  // namespace

void ThirdPersonUserControl::Describe(TypeInfo<ThirdPersonUserControl>& type) {
    type.Field("cam", &ThirdPersonUserControl::cam)
        .Field("walkByDefault", &ThirdPersonUserControl::walkByDefault)
        .Field("lookAtTarget", &ThirdPersonUserControl::lookAtTarget)
        .Field("StopMovement", &ThirdPersonUserControl::StopMovement)
        .Field("DirectionLimit", &ThirdPersonUserControl::DirectionLimit)
        .Field("AutoSpeed", &ThirdPersonUserControl::AutoSpeed)
        .Field("LeftLimit", &ThirdPersonUserControl::LeftLimit)
        .Field("RightLimit", &ThirdPersonUserControl::RightLimit);
}

void ThirdPersonUserControl::OnStart() {
    if (!cam) {
        if (Camera* main = Camera::Main()) {
            cam = &main->Object();
        } else {
            log::Warn("ThirdPersonUserControl: no main camera; walking along the world's right axis");
        }
    }
    character_ = GetComponent<ThirdPersonCharacter>();
}

Vec3 ThirdPersonUserControl::AheadPoint() const {
    return GetTransform().Position() + GetTransform().Forward() * kLookAhead;
}

void ThirdPersonUserControl::OnStep() {
    // A standing character still gets a zero move each frame, which keeps its head look up to
    // date.
    if (!StopMovement || !character_) return;
    const Vec3 look = lookAtTarget ? lookAtTarget->GetTransform().Position() : AheadPoint();
    character_->Move(Vec3{0}, false, false, look, -1);
}

// The sign of DirectionLimit allows one direction only: with 1, an AutoSpeed of -0.4 becomes 0,
// and with -1 it stays -0.4. A limit of 0 lets both through.
float ThirdPersonUserControl::SidewaysAmount() const {
    if (DirectionLimit > 0) return std::max(AutoSpeed, 0.0f);
    if (DirectionLimit < 0) return std::min(AutoSpeed, 0.0f);
    return AutoSpeed;
}

// Only a move further outward is stopped, so a character at or past the left limit can still walk
// right. A missing limit leaves its side open.
bool ThirdPersonUserControl::AtLimit(float h) const {
    const float x = GetTransform().Position().x;
    if (LeftLimit && h < 0 && x <= LeftLimit->GetTransform().Position().x) return true;
    return RightLimit && h > 0 && x >= RightLimit->GetTransform().Position().x;
}

void ThirdPersonUserControl::OnFixedStep() {
    if (StopMovement || !character_) return;
    const float h = SidewaysAmount();
    // At a limit the step ends without a move, leaving the body as the last step left it.
    if (AtLimit(h)) return;
    const Vec3 right = cam ? cam->GetTransform().Right() : axis::kRight;
    // The clamp comes before the halving, so walking never exceeds 0.5: an h of 0.8 gives 0.4, and
    // an h of 3 gives 0.5.
    Vec3 move = ClampMagnitude(right * h, 1);
    if (walkByDefault) move *= 0.5f;
    character_->Move(move, false, false, AheadPoint(), -1);
}

void ThirdPersonUserControl::OnDisable() {
    // A last zero move stops the body; without it the character would keep the input of its last
    // step after this control is switched off.
    if (character_) character_->Move(Vec3{0}, false, false, AheadPoint(), -1);
}

}  // namespace sl
