#pragma once
/// A scene button that pauses the game with the pause screen.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class PauseButton final : public Component {
public:
    static void Describe(TypeInfo<PauseButton>& type) {
        type.Operation("PauseButtonAction", &PauseButton::PauseButtonAction);
    }

    void PauseButtonAction();
};

}  // namespace sl
