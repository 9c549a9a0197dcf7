/*
 * Unloads the scene its object lies in, found by name, and does nothing outside a scene.
 */
#include "story/house/video_scene_end.h"

#include "core/loading_scene_manager.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace sl {

void VideoSceneEnd::Unload() {
    const Scene* scene = Object().GetScene();
    if (!scene) return;
    LoadingSceneManager::UnloadScene(scene->Name(), nullptr);
}

}  // namespace sl
