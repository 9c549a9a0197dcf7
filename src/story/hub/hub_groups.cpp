/*
 * Null-tolerant helpers for the hub and its hooks: a dead reference, a missing group or an absent
 * game manager turns a call into a no-op or an empty result.
 */
#include "story/hub/hub_groups.h"

#include "core/game_manager.h"
#include "platform/scene/scene_object.h"

namespace sl::hub {

void SetActive(const Ref<SceneObject>& object, bool active) {
    SetActive(object.Get(), active);
}

void SetActive(SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

SceneObject* ChildAt(const SceneObject* group, int index) {
    // The hub's stage id can be -1, which gives no child here, so callers pass it unchecked; with
    // 3 children the valid indices are 0 to 2.
    if (!group || index < 0 || std::size_t(index) >= group->ChildCount()) return nullptr;
    return &group->Child(std::size_t(index));
}

void HideChildren(SceneObject* group) {
    if (!group) return;
    for (std::size_t i = 0; i < group->ChildCount(); ++i) group->Child(i).SetActive(false);
}

void Fire(SceneObject* object) {
    GameManager* game = GameManager::Instance();
    if (object && game) game->StartTrigger(object);
}

void FireAll(const std::vector<Ref<SceneObject>>& triggers) {
    for (const Ref<SceneObject>& trigger : triggers) Fire(trigger.Get());
}

bool FreshStart() {
    const GameManager* game = GameManager::Instance();
    return game && game->DeletePlayerPrefs;
}

RoutineHandle Host(Routine routine) {
    GameManager* game = GameManager::Instance();
    return game ? game->Start(std::move(routine)) : RoutineHandle{};
}

}  // namespace sl::hub
