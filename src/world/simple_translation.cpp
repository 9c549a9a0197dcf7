/*
 * Moves a target by a velocity fixed on enabling, counting the run length in OnStep and turning or
 * disabling itself once it is used up. Waking records the start position that PutBack returns to,
 * so it has to come before the first enable.
 */
#include "world/simple_translation.h"

#include "platform/math/vector_ops.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

void SimpleTranslation::Describe(TypeInfo<SimpleTranslation>& type) {
    type.Field("index", &SimpleTranslation::index)
        .Property("Index", &SimpleTranslation::Index, &SimpleTranslation::SetIndex)
        .Field("targetTm", &SimpleTranslation::targetTm)
        .Field("Axis", &SimpleTranslation::Axis)
        .Field("space", &SimpleTranslation::space)
        .Field("Speed", &SimpleTranslation::Speed)
        .Field("Distance", &SimpleTranslation::Distance)
        .Field("loop", &SimpleTranslation::loop)
        .Field("restoreWhenDisabled", &SimpleTranslation::restoreWhenDisabled)
        .Field("restoreWhenEnabled", &SimpleTranslation::restoreWhenEnabled);
}

Transform* SimpleTranslation::Target() const {
    if (targetTm) return &targetTm->GetTransform();
    // A set target that is gone reads empty but keeps its handle.
    return targetTm.RawHandle().generation != 0 ? nullptr : &GetTransform();
}

// Also does nothing if no target was found at waking, since the start position is then still zero.
void SimpleTranslation::PutBack() {
    Transform* target = Target();
    if (target && !ApproxEqual(startPosition_, Vec3(0))) target->SetPosition(startPosition_);
}

void SimpleTranslation::OnWake() {
    if (Transform* target = Target()) startPosition_ = target->Position();
}

// Axis and Speed enter the velocity here only; later edits to them leave the motion unchanged
// until the next enable.
void SimpleTranslation::OnEnable() {
    if (restoreWhenEnabled) PutBack();
    velocity_ = Normalized(Axis) * Speed;
    distanceCount_ = 0;
}

void SimpleTranslation::OnDisable() {
    velocity_ = Vec3(0);
    distanceCount_ = 0;
    if (restoreWhenDisabled) PutBack();
}

void SimpleTranslation::OnStep() {
    Transform* target = Target();
    if (!target) return;
    // Tested before moving, so a run may overshoot: Distance 1 at 0.3 a step stops or turns after
    // 1.2.
    if (Distance >= 0 && distanceCount_ >= Distance) {
        if (!loop) {
            SetEnabled(false);
            return;
        }
        velocity_ = -velocity_;
        distanceCount_ = 0;
    }
    const float dt = Time::DeltaTime();
    target->Translate(velocity_ * dt, space == RotationSpaceKind::World);
    distanceCount_ += Speed * dt;
}

}  // namespace sl
