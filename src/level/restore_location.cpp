/*
 * Collects the panel's texts on waking, has PanelLabels fill them from a file, and passes a
 * restore request on to the level manager, if there is one.
 */
#include "level/restore_location.h"

#include "core/files/panel_labels.h"
#include "core/level_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"

namespace sl {

void RestoreLocation::Describe(TypeInfo<RestoreLocation>& type) {
    type.Field("texts", &RestoreLocation::texts)
        .Operation("RestoreLastPoint", &RestoreLocation::RestoreLastPoint)
        .Operation("LoadConfig", &RestoreLocation::LoadConfig);
}

void RestoreLocation::OnWake() {
    // Collected before LoadConfig, which passes this list on to be labelled.
    texts.clear();
    for (Text* text : Object().GetComponentsInChildren<Text>()) texts.emplace_back(text);
    LoadConfig();
}

void RestoreLocation::RestoreLastPoint() {
    if (LevelManager* level = LevelManager::Instance()) level->RestoreLastPoint();
}

void RestoreLocation::LoadConfig() {
    PanelLabels::Load(Ref<Component>(this), texts, kFile, kErrorLine, PanelLabels::BadLine::Stop);
}

// Uses the same bad-line rule as LoadConfig, so text given directly is treated like the file.
void RestoreLocation::ParseConfig(const std::string& text) {
    PanelLabels::Apply(texts, text, PanelLabels::BadLine::Stop);
}

}  // namespace sl
