/*
 * Each frame casts eight rays from the main camera towards the corners of the character's box and
 * tests them against this object's own box collider. The result goes into the ports'
 * HeadLightOccluded flag, and then the head port is put out or lit to match.
 */
#include "mechanisms/light/character_light_activator.h"

#include <array>

#include "mechanisms/light/character_light_ports.h"
#include "platform/math/vector_ops.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

void CharacterLightActivator::Describe(TypeInfo<CharacterLightActivator>& type) {
    type.Field("CamDirection", &CharacterLightActivator::CamDirection);
}

void CharacterLightActivator::OnWake() {
    colliderSelf_ = GetComponent<BoxCollider>();
}

void CharacterLightActivator::OnDisable() {
    CharacterLightPorts* ports = character_.Ports();
    if (!ports) return;
    ports->ActivateHeadLight(false, false);
    // Left set, it would keep every occluder from showing the ports.
    ports->HeadLightOccluded = false;
}

void CharacterLightActivator::OnStep() {
    if (!character_.Find()) return;
    CharacterLightPorts* ports = character_.Ports();
    const BoxCollider* box = colliderSelf_.Get();
    Camera* camera = Camera::Main();
    std::array<Vec3, 8> corners{};
    if (!ports || !box || !camera || !character_.Corners(corners)) return;
    const Vec3 eye = camera->GetTransform().Position();
    std::array<Vec3, 8> origins{};
    std::array<Vec3, 8> directions{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        origins[i] = eye;
        directions[i] = corners[i] - eye;
    }
    const bool hidden = AllRaysHit(*box, origins, directions, kRayLength);
    // Written before the head port is touched and in both outcomes. While it is true,
    // ActivatePorts does nothing, so the ports stay under this component's control;
    // ActivateHeadLight does not ask the flag.
    ports->HeadLightOccluded = hidden;
    if (!hidden) {
        ports->ActivateHeadLight(false, false);
        return;
    }
    const bool anyView = ApproxEqual(CamDirection, Vec3(0.0f));
    // The dot is compared as it is, so CamDirection needs unit length: 0.9 then allows about 25
    // degrees between the two directions.
    if (anyView || glm::dot(camera->GetTransform().Forward(), CamDirection) > kViewAlignment)
        ports->ActivateHeadLight(true, false);
}

}  // namespace sl
