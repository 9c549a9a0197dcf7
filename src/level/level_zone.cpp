/*
 * Switches a zone's scenery on and off along with the zone and carries out its permanent
 * destruction. Two separate numbers are in play: zoneId_, the sibling position read on waking,
 * picks the detail child, while index_, set through the property, is the key under which the level
 * manager records the destruction.
 */
#include "level/level_zone.h"

#include "core/level_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/type_info.h"
#include "ui/rendering_settings.h"

namespace sl {

void LevelZone::Describe(TypeInfo<LevelZone>& type) {
    type.Property("Index", &LevelZone::Index, &LevelZone::SetIndex)
        .Field("ClearResetPoints", &LevelZone::ClearResetPoints)
        .Operation("DestorySelf", &LevelZone::DestorySelf)
        .Operation("ActivateSelf", &LevelZone::ActivateSelf);
}

void LevelZone::OnWake() {
    zoneId_ = static_cast<int>(Object().SiblingIndex());
}

void LevelZone::OnEnable() {
    ActivateSelf(true);
}

void LevelZone::OnDisable() {
    ActivateSelf(false);
}

void LevelZone::ActivateSelf(bool activate) {
    RenderingSettings* settings = RenderingSettings::Instance();
    SceneObject* details = settings ? settings->SceneDetails.Get() : nullptr;
    if (!details || zoneId_ < 0) return;
    const std::size_t groups = std::min<std::size_t>(kDetailGroups, details->ChildCount());
    for (std::size_t i = 0; i < groups; ++i) {
        SceneObject& group = details->Child(i);
        // A group may hold fewer children than there are zones: the zone at place 3 skips a group
        // of three children.
        if (static_cast<std::size_t>(zoneId_) < group.ChildCount())
            group.Child(static_cast<std::size_t>(zoneId_)).SetActive(activate);
    }
}

void LevelZone::DestorySelf() {
    LevelManager* level = LevelManager::Instance();
    // Stopping here keeps a repeated call from clearing the reset points again.
    if (!level || level->IsLevelZoneDestroyed(index_)) return;
    if (ClearResetPoints) level->ClearResetPoints();
    level->DestroyLevelZone(index_);
    Engine::Current().Destroy(Object());
}

}  // namespace sl
