/*
 * Recomputes the reflected position from scratch at each late step and keeps nothing between
 * frames.
 */
#include "mechanisms/mirror/mirrored_target.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

void MirroredTarget::Describe(TypeInfo<MirroredTarget>& type) {
    type.Field("TargetObject", &MirroredTarget::TargetObject)
        .Field("MirrorObject", &MirroredTarget::MirrorObject);
}

void MirroredTarget::OnLateStep() {
    SceneObject* target = TargetObject.Get();
    SceneObject* mirror = MirrorObject.Get();
    if (!target || !mirror) return;
    const Vec3 t = target->GetTransform().Position();
    const float height = mirror->GetTransform().Position().y;
    // The plane lies midway between both heights: a plane at 2 and a target at 5 give 2 * 2 - 5 =
    // -1.
    GetTransform().SetPosition(Vec3(t.x, 2 * height - t.y, t.z));
}

}  // namespace sl
