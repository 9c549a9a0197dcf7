/*
 * Tests in each step whether a box hides the character from a light, and switches the character's
 * light ports to match. The eight corners of the character's shape go to Shaded, which checks the
 * light and camera conditions before casting one ray per corner.
 */
#include "mechanisms/light/light_occluder.h"

#include <array>

#include "mechanisms/light/character_light_ports.h"
#include "platform/math/vector_ops.h"
#include "platform/physics/box_collider.h"
#include "platform/render/light.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

void LightOccluder::Describe(TypeInfo<LightOccluder>& type) {
    type.Field("LightTm", &LightOccluder::LightTm)
        .Field("CamDirection", &LightOccluder::CamDirection)
        .Field("CheckRayDistance", &LightOccluder::CheckRayDistance)
        .Field("EnableHeadLight", &LightOccluder::EnableHeadLight);
}

void LightOccluder::OnWake() {
    colliderSelf_ = GetComponent<BoxCollider>();
    if (SceneObject* light = LightTm.Get()) light_ = light->GetComponent<Light>();
}

void LightOccluder::OnDisable() {
    // Without this the ports would stay as the last step left them, with no step to hide them.
    if (CharacterLightPorts* ports = character_.Ports()) ports->ActivatePorts(false, EnableHeadLight);
}

bool LightOccluder::Shaded(const BoxCollider& box, const std::array<Vec3, 8>& corners) const {
    const Light* light = light_.Get();
    const SceneObject* lightObject = LightTm.Get();
    if (!light || !lightObject || !lightObject->ActiveInHierarchy() || !light->Enabled()) return false;
    Camera* camera = Camera::Main();
    // For unit vectors a dot above 0.9 means within about 26 degrees. With no main camera the
    // condition is skipped.
    if (!ApproxEqual(CamDirection, Vec3(0.0f)) && camera &&
        glm::dot(camera->GetTransform().Forward(), CamDirection) <= kViewAlignment)
        return false;
    // Other light types cast no rays: once the conditions above hold, the character counts as
    // shaded.
    if (light->type != LightType::Directional && light->type != LightType::Point) return true;
    const Transform& lightTm = lightObject->GetTransform();
    std::array<Vec3, 8> origins{};
    std::array<Vec3, 8> directions{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // A directional light has no position to start from, so each ray runs from a corner back
        // against the light; a point light's rays run from it to the corners.
        if (light->type == LightType::Directional) {
            origins[i] = corners[i];
            directions[i] = -lightTm.Forward();
        } else {
            origins[i] = lightTm.Position();
            directions[i] = corners[i] - lightTm.Position();
        }
    }
    return AllRaysHit(box, origins, directions, CheckRayDistance);
}

void LightOccluder::OnStep() {
    if (!character_.Find()) return;
    CharacterLightPorts* ports = character_.Ports();
    const BoxCollider* box = colliderSelf_.Get();
    std::array<Vec3, 8> corners{};
    // Without its box or the character's shape the check cannot run: leave the ports as they are.
    if (!ports || !box || !character_.Corners(corners)) return;
    ports->ActivatePorts(Shaded(*box, corners), EnableHeadLight);
}

}  // namespace sl
