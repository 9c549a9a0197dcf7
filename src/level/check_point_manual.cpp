/*
 * Hides the panel on wake and shows it on request; with no panel set, both do nothing.
 */
#include "level/check_point_manual.h"

#include "platform/scene/scene_object.h"

namespace sl {

void CheckPointManual::OnWake() {
    if (SceneObject* panel = CheckPointSavingPanel.Get()) panel->SetActive(false);
}

void CheckPointManual::ShowCheckPointSavingPanel() {
    if (SceneObject* panel = CheckPointSavingPanel.Get()) panel->SetActive(true);
}

}  // namespace sl
