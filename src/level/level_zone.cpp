#include "level/level_zone.h"

#include "core/level_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/type_info.h"

namespace sl {

void LevelZone::Describe(TypeInfo<LevelZone>& type) {
    type.Property("Index", &LevelZone::Index, &LevelZone::SetIndex)
        .Field("ClearResetPoints", &LevelZone::ClearResetPoints)
        .Operation("DestorySelf", &LevelZone::DestorySelf);
}

void LevelZone::DestorySelf() {
    LevelManager* level = LevelManager::Instance();
    if (level) {
        if (level->IsLevelZoneDestroyed(index_)) return;
        if (ClearResetPoints) level->ClearResetPoints();
        level->DestroyLevelZone(index_);
    }
    Engine::Current().Destroy(Object());
}

}  // namespace sl
