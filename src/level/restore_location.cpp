#include "level/restore_location.h"

#include "core/files/panel_labels.h"
#include "core/level_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"

namespace sl {

void RestoreLocation::OnWake() {
    for (Text* text : Object().GetComponentsInChildren<Text>()) texts_.emplace_back(text);
    LoadConfig();
}

void RestoreLocation::RestoreLastPoint() {
    if (LevelManager* level = LevelManager::Instance()) level->RestoreLastPoint();
}

void RestoreLocation::LoadConfig() {
    PanelLabels::Load(Ref<Component>(this), texts_, kFile, kErrorLine, PanelLabels::BadLine::Stop);
}

void RestoreLocation::ParseConfig(const std::string& text) {
    PanelLabels::Apply(texts_, text, PanelLabels::BadLine::Stop);
}

}  // namespace sl
