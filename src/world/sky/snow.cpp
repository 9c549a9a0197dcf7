/*
 * Finds the main camera's first child named "Snow" and switches it on or off; without a camera or
 * such a child nothing happens.
 */
#include "world/sky/snow.h"

#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"

namespace sl {

void Snow::Show(bool shown) {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const SceneObject& rig = camera->Object();
    for (std::size_t i = 0; i < rig.ChildCount(); ++i) {
        if (SceneObject& child = rig.Child(i); child.Name() == "Snow") {
            child.SetActive(shown);
            return;
        }
    }
}

}  // namespace sl
