/*
 * Copies the main camera's projection settings to the camera found on wake, writing those four
 * only where they differ, and takes the far clip distance from the level instead.
 */
#include "world/sky/water_reflection_camera.h"

#include "core/level_manager.h"
#include "platform/scene/camera.h"

namespace sl {

void WaterReflectionCamera::OnWake() {
    camera_ = GetComponent<Camera>();
}

void WaterReflectionCamera::OnStep() {
    Camera* camera = camera_.Get();
    const Camera* main = Camera::Main();
    const LevelManager* level = LevelManager::Instance();
    // All three must exist before anything is copied; until then this camera keeps the settings it
    // has.
    if (!camera || !main || !level) return;
    if (camera->Orthographic() != main->Orthographic()) camera->SetOrthographic(main->Orthographic());
    if (camera->OrthographicSize() != main->OrthographicSize())
        camera->SetOrthographicSize(main->OrthographicSize());
    if (camera->FieldOfView() != main->FieldOfView()) camera->SetFieldOfView(main->FieldOfView());
    if (camera->NearClipPlane() != main->NearClipPlane()) camera->SetNearClipPlane(main->NearClipPlane());
    camera->SetFarClipPlane(level->CamFarClipDistance());
}

}  // namespace sl
