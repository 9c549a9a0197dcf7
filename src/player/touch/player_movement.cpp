/*
 * Turns a held button into a movement vector for the InputManager: MoveStart sets the strength,
 * each Moving call changes it over time and MoveStop sends zero.
 */
#include "player/touch/player_movement.h"

#include <algorithm>

#include "platform/scene/clock.h"
#include "player/input_manager.h"

namespace sl {

void PlayerMovement::Describe(TypeInfo<PlayerMovement>& type) {
    type.Field("Axis", &PlayerMovement::Axis)
        .Field("StartSpeed", &PlayerMovement::StartSpeed)
        .Field("Delta", &PlayerMovement::Delta)
        .Operation("MoveStart", &PlayerMovement::MoveStart)
        .Operation("Moving", &PlayerMovement::Moving)
        .Operation("MoveStop", &PlayerMovement::MoveStop);
}

void PlayerMovement::MoveStart() {
    value_ = StartSpeed;
    Send(Axis * value_);
}

void PlayerMovement::Moving() {
    // Frame time makes the growth independent of the frame rate: from 0.2 with Delta 0.5, one
    // second of calls gives 0.7, and the clamp stops it at 1.
    value_ = std::clamp(value_ + Delta * Time::SmoothDeltaTime(), 0.0f, 1.0f);
    Send(Axis * value_);
}

void PlayerMovement::MoveStop() {
    value_ = 0;
    Send(Vec2(0));
}

void PlayerMovement::Send(Vec2 movement) {
    if (InputManager* input = InputManager::Instance()) input->SetMovement(movement);
}

}  // namespace sl
