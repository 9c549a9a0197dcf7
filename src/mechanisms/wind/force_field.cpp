#include "mechanisms/wind/force_field.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
/// One axis: full `force` at the centre, nothing from `range` out; the sign pushes away (0 counts +).
float AxisPush(float force, float offset, float range) {
    // A range of 0 from level data would divide by zero.
    if (range <= 0) return 0;
    const float push = force * (1.0f - std::clamp(std::abs(offset) / range, 0.0f, 1.0f));
    return offset < 0 ? -push : push;
}
}  // namespace

void ForceField::Describe(TypeInfo<ForceField>& type) {
    type.Field("Target", &ForceField::Target)
        .Field("Force", &ForceField::Force)
        .Field("Axis", &ForceField::Axis)
        .Field("Range", &ForceField::Range)
        .Field("StopWhenOutside", &ForceField::StopWhenOutside);
}

void ForceField::OnStart() {
    forceAxis_ = Axis;
}

Vec3 ForceField::PushAt(Vec3 offset) const {
    const float x = (forceAxis_ & FA_X) != 0 ? AxisPush(Force.x, offset.x, Range.x) : 0.0f;
    const float z = (forceAxis_ & FA_Z) != 0 ? AxisPush(Force.y, offset.z, Range.y) : 0.0f;
    return Vec3(x, 0, z);
}

void ForceField::OnStep() {
    Rigidbody* body = Target.Get();
    if (!inRange_ || !body) return;
    // A push given while paused would all land on the first frame after.
    if (const GameManager* game = GameManager::Instance(); game && game->Paused()) return;
    body->AddForce(PushAt(body->GetTransform().Position() - GetTransform().Position()),
                   ForceMode::VelocityChange);
}

bool ForceField::IsTarget(const Collider& other) const {
    const Rigidbody* body = Target.Get();
    return body && &other.Object() == &body->Object();
}

void ForceField::OnTriggerEnter(Collider& other) {
    if (IsTarget(other)) inRange_ = true;
}

void ForceField::OnTriggerExit(Collider& other) {
    if (!IsTarget(other)) return;
    inRange_ = false;
    if (StopWhenOutside) Target->SetVelocity(Vec3(0));
}

}  // namespace sl
