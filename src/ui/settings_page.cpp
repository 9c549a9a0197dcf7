/*
 * Waking gathers the page's texts once and each load reuses that list, so texts added later get no
 * label; bad lines are skipped.
 */
#include "ui/settings_page.h"

#include "core/files/panel_labels.h"
#include "platform/scene/scene_object.h"

namespace sl {

void SettingsPage::OnWake() {
    for (Text* text : Object().GetComponentsInChildren<Text>(true)) texts_.emplace_back(text);
    LoadConfig();
}

void SettingsPage::LoadConfig() {
    PanelLabels::Load(Ref<Component>(this), texts_, kFile, kErrorLine, PanelLabels::BadLine::Skip);
}

void SettingsPage::OnCancel() {
    if (Button* back = BackButton.Get()) back->Press();
}

}  // namespace sl
