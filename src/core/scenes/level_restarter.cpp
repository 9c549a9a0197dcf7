/*
 * Reacts only to colliders whose object is tagged "Player"; the scene to load is whichever is
 * active at that moment, and without one nothing happens.
 */
#include "core/scenes/level_restarter.h"

#include "core/loading_scene_manager.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace sl {

void LevelRestarter::OnTriggerEnter(Collider& other) {
    if (!other.Object().CompareTag("Player")) return;
    if (Scene* active = Engine::Current().Scenes().ActiveScene())
        LoadingSceneManager::LoadScene(active->Name(), true, false, false);
}

}  // namespace sl
