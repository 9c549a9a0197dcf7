/*
 * Keeps the panel reference and publishes the opening method by name, so that it can be reached as
 * an operation.
 */
#pragma once
/// Opens the checkpoint-saving panel from a scene control.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class CheckPointManual final : public Component {
public:
    Ref<SceneObject> CheckPointSavingPanel;

    static void Describe(TypeInfo<CheckPointManual>& type) {
        type.Field("CheckPointSavingPanel", &CheckPointManual::CheckPointSavingPanel)
            .Operation("ShowCheckPointSavingPanel", &CheckPointManual::ShowCheckPointSavingPanel);
    }

    void ShowCheckPointSavingPanel();

private:
    // Hides the panel, so it starts closed whatever state it was placed in.
    void OnWake() override;
};

}  // namespace sl
