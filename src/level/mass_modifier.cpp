/*
 * Sets a body's mass in each late step to massOrg_ times the squared ratio of the player's depth
 * to the body's, both measured along the goal pose's forward axis. Working from the stored
 * reference, not the current mass, keeps the scaling from building up step by step.
 */
#include "level/mass_modifier.h"

#include <cmath>
#include <string_view>

#include "platform/math/types.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kGoalPoseTag = "FollowTargetProxy";
}  // namespace

void MassModifier::Describe(TypeInfo<MassModifier>& type) {
    type.Property("MassOrg", &MassModifier::MassOrg, &MassModifier::SetMassOrg);
}

void MassModifier::OnWake() {
    rb_ = GetComponent<Rigidbody>();
    Rigidbody* body = rb_.Get();
    if (!body) return;
    const Vec3 scale = GetTransform().LossyScale();
    // Only the x scale counts: mass 3 at scale 2 becomes a reference of 6.
    if (!ApproxEqual(scale, Vec3(1.0f))) body->SetMass(body->Mass() * scale.x);
    massOrg_ = body->Mass();
}

void MassModifier::OnLateStep() {
    Rigidbody* body = rb_.Get();
    if (!body) return;
    Engine& engine = Engine::Current();
    if (!player_) {
        SceneObject* player = engine.FindWithTag(kPlayerTag);
        if (!player) return;
        player_ = player;
    }
    const SceneObject* goal = engine.FindWithTag(kGoalPoseTag);
    if (!goal) return;
    const Vec3 origin = goal->GetTransform().Position();
    const Vec3 forward = goal->GetTransform().Forward();
    // With the player at depth 10, a body at 20 has r = 0.5 and a quarter of its reference mass;
    // one at 5 has r = 2 and four times it.
    float r = glm::dot(player_->GetTransform().Position() - origin, forward) /
              glm::dot(GetTransform().Position() - origin, forward);
    if (std::abs(r - kRatioCentre) < kRatioBand) r = 1.0f;
    // A player level with the goal pose gives a mass of 0, which the check below also rejects.
    const float mass = r * r * massOrg_;
    // A body level with the goal pose has no ratio; it keeps the mass it had.
    if (std::isfinite(mass) && mass > 0.0f) body->SetMass(mass);
}

}  // namespace sl
