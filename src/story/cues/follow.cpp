/*
 * Holds its object at an offset from a followed one. SetTarget clears following_, which keeps
 * OnLateStep idle while Transition moves the object; the routine's end sets following_ again.
 */
#include "story/cues/follow.h"

#include "platform/math/vector_ops.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

void Follow::Describe(TypeInfo<Follow>& type) {
    type.Field("target", &Follow::target)
        .Field("offset", &Follow::offset)
        .Field("smoothTimeTransition", &Follow::smoothTimeTransition)
        .Property("Target", &Follow::Target, &Follow::SetTargetNow);
}

void Follow::OnWake() {
    following_ = target;
}

void Follow::OnStart() {
    following_ = target;
}

void Follow::SetTargetNow(Ref<SceneObject> t) {
    target = t;
    following_ = t;
}

void Follow::OnLateStep() {
    if (following_) GetTransform().SetPosition(following_->GetTransform().Position() + offset);
}

void Follow::SetTarget(Ref<SceneObject> t) {
    following_ = nullptr;
    if (!t) return;
    target = t;
    positionStart_ = GetTransform().Position();
    StopRoutine("Transition");
    // The destination is fixed here, so a target that walks during the move is caught up with only
    // when following resumes.
    if (Object().ActiveInHierarchy()) Start(Transition(t->GetTransform().Position() + offset), "Transition");
}

Routine Follow::Transition(Vec3 destination) {
    for (float elapsed = 0; elapsed < smoothTimeTransition; elapsed += Time::DeltaTime()) {
        GetTransform().SetPosition(Lerp(positionStart_, destination, elapsed / smoothTimeTransition));
        co_await NextFrame();
    }
    // The loop ends short of the full fraction, so this line lands exactly. A zero transition time
    // comes straight here without dividing.
    GetTransform().SetPosition(destination);
    following_ = target;
    if (target) target->SendMessage("OnCameraFollowStart");
}

}  // namespace sl
