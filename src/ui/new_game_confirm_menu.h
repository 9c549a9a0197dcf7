#pragma once
/// Keeps the focus for a dialog: it takes it to `ButtonFirstSelect` while shown and gives it back
/// to the control that had it when hidden.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class NewGameConfirmMenu final : public Component {
public:
    Ref<SceneObject> ButtonFirstSelect;

    static void Describe(TypeInfo<NewGameConfirmMenu>& type) {
        type.Field("ButtonFirstSelect", &NewGameConfirmMenu::ButtonFirstSelect);
    }

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<SceneObject> prevSelectionGo_;
};

}  // namespace sl
