/*
 * Starts the walk when enabled, then polls for the walker's death. SendOff() fetches the
 * controller and character from the walker's object, points the controller along the main camera's
 * view and sets the walker moving. OnStep() waits for IsDead and hands over to Fallen(), which
 * runs once per walk because it disables the component.
 */
#include "level/uncle_jump.h"

#include "core/game_manager.h"
#include "level/move_dir_switcher.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "world/ai_random_walk.h"

namespace sl {

void UncleJump::Describe(TypeInfo<UncleJump>& type) {
    type.Field("Uncle", &UncleJump::Uncle)
        .Field("controller", &UncleJump::controller)
        .Field("character", &UncleJump::character)
        .Field("triggersWhenUncleFall", &UncleJump::triggersWhenUncleFall)
        .Field("gosWhenUncleFall", &UncleJump::gosWhenUncleFall);
}

void UncleJump::OnEnable() {
    AIRandomWalk* uncle = Uncle.Get();
    if (!uncle) {
        log::Warn("{}: no uncle to send off", Object().Path());
        return;
    }
    SendOff(*uncle);
}

void UncleJump::SendOff(AIRandomWalk& uncle) {
    Camera* camera = Camera::Main();
    controller = uncle.GetComponent<QuilloController>();
    character = uncle.GetComponent<CharacterBehavior>();
    if (camera) {
        Transform& pose = uncle.GetTransform();
        // Turns the body toward the camera's left; the walking direction is set separately through
        // the controller below.
        pose.LookAt(pose.Position() - camera->GetTransform().Right(), axis::kUp);
    }
    if (controller) {
        // Walking along the view, away from the camera.
        if (camera) controller->SetVectors(camera->GetTransform().Forward());
        controller->SetEnabled(true);
    }
    uncle.SetDirection(1.0f);
    // It walks off the edge on purpose.
    uncle.AvoidFalling = false;
    if (uncle.Switcher) uncle.Switcher->Object().SetActive(false);
    uncle.StartMoving();
    uncle.SetEnabled(true);
}

void UncleJump::OnStep() {
    AIRandomWalk* uncle = Uncle.Get();
    // Without a CharacterBehavior on the walker no death is noticed and the component stays on.
    if (!uncle || !character || !character->BehaviorState().IsDead) return;
    Fallen(uncle->Object());
}

void UncleJump::Fallen(SceneObject& uncle) {
    for (const Ref<SceneObject>& shown : gosWhenUncleFall) {
        if (shown) shown->SetActive(true);
    }
    if (GameManager* game = GameManager::Instance()) {
        for (const Ref<SceneObject>& trigger : triggersWhenUncleFall) game->StartTrigger(trigger);
    }
    uncle.SetActive(false);
    // IsDead may stay true, so a component left enabled would show and fire everything again on
    // the next step.
    SetEnabled(false);
}

}  // namespace sl
