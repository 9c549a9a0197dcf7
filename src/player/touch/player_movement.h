#pragma once
/// A movement button's behaviour: sends its axis scaled by a value that grows while held.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class PlayerMovement final : public Component {
public:
    Vec2 Axis{0};
    float StartSpeed = 0;
    float Delta = 0.01f;  // growth per second of smoothed frame time

    static void Describe(TypeInfo<PlayerMovement>& type);

    float Value() const { return value_; }
    void MoveStart();
    void Moving();
    void MoveStop();

private:
    void Send(Vec2 movement);

    float value_ = 0;
};

}  // namespace sl
