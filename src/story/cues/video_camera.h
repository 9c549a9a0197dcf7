#pragma once
/// A camera object that starts inactive and, whenever it is switched on, takes the main camera's
/// pose, so a timeline cuts to it without a jump.

#include "platform/scene/component.h"

namespace sl {

class VideoCamera final : public Component {
private:
    void OnWake() override;
    void OnEnable() override;
};

}  // namespace sl
