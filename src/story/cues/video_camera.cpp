/*
 * Switches its own object off at wake and, each time it is enabled, copies position and rotation
 * from the main camera, unless it is that camera itself or none exists.
 */
#include "story/cues/video_camera.h"

#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace sl {

void VideoCamera::OnWake() {
    Object().SetActive(false);
}

void VideoCamera::OnEnable() {
    const Camera* main = Camera::Main();
    if (!main || &main->Object() == &Object()) return;
    const Transform& from = main->GetTransform();
    GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
}

}  // namespace sl
