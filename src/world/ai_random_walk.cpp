#include "world/ai_random_walk.h"

#include "level/move_dir_switcher.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

void AIRandomWalk::Describe(TypeInfo<AIRandomWalk>& type) {
    type.Field("Speed", &AIRandomWalk::Speed)
        .Field("AvoidFalling", &AIRandomWalk::AvoidFalling)
        .Field("CheckWall", &AIRandomWalk::CheckWall)
        .Field("Switcher", &AIRandomWalk::Switcher)
        .Operation("StartMoving", &AIRandomWalk::StartMoving)
        .Operation("StopMoving", &AIRandomWalk::StopMoving)
        .Operation("OnMoveDirChanged", &AIRandomWalk::OnMoveDirChanged);
}

void AIRandomWalk::OnWake() {
    initialScale_ = GetTransform().LocalScale();
    walkingSpeed_ = Speed;
}

void AIRandomWalk::StartMoving() {
    Speed = walkingSpeed_;
}

void AIRandomWalk::StopMoving() {
    Speed = 0.0f;
    GetTransform().SetLocalScale(initialScale_);
}

void AIRandomWalk::OnMoveDirChanged(float angle) {
    Transform& transform = GetTransform();
    Vec3 euler = transform.LocalEulerAngles();
    euler.y += angle;
    transform.SetLocalEulerAngles(euler);
    if (QuilloController* controller = Controller()) controller->SetVectors(transform.Right());
}

void AIRandomWalk::OnStep() {
    QuilloController* controller = Controller();
    // In the air it keeps the speed it had, so a walker off an edge falls on along its way.
    if (controller && controller->State().IsGrounded()) controller->SetHorizontalForce(Speed * direction_);
}

QuilloController* AIRandomWalk::Controller() const {
    return GetComponent<QuilloController>();
}

}  // namespace sl
