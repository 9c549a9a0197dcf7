/*
 * Switches the direct children as a group; the camera is tested at enabling, so later turns change
 * nothing.
 */
#include "level/ending.h"

#include <glm/geometric.hpp>

#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace sl {

void Ending::OnEnable() {
    const Camera* camera = Camera::Main();
    if (!camera) {
        ShowChildren(false);
        return;
    }
    // With a unit CameraDir, 0.9 allows a turn of about 26 degrees; a zero one hides the children.
    ShowChildren(glm::dot(camera->GetTransform().Right(), CameraDir) > kFacingThreshold);
}

void Ending::OnDisable() {
    ShowChildren(false);
}

void Ending::ShowChildren(bool show) {
    for (std::size_t i = 0; i < Object().ChildCount(); ++i) Object().Child(i).SetActive(show);
}

}  // namespace sl
