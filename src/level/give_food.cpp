/*
 * Runs a timed hand-over from enable to finish. OnEnable finds the player's animator, locks
 * control and raises the animator bool; Restore waits, lowers the bool, places the food, frees
 * control and only then starts the follow-up triggers. The steps around the player hang on
 * playerAnimator_, from which the controller and the character's transform are also reached.
 */
#include "level/give_food.h"

#include <string_view>

#include "core/game_manager.h"
#include "core/qv_animator.h"
#include "level/player_lock.h"
#include "platform/animation/animator.h"
#include "platform/math/scalar.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kGiveFoodBool = "GiveFood";
}  // namespace

void GiveFood::Describe(TypeInfo<GiveFood>& type) {
    type.Field("food", &GiveFood::food)
        .Field("duration", &GiveFood::duration)
        .Field("foodDistance", &GiveFood::foodDistance)
        .Field("triggersWhenFinished", &GiveFood::triggersWhenFinished);
}

void GiveFood::OnWake() {
    if (food) Object().SetActive(false);
}

void GiveFood::OnEnable() {
    // A later enable looks again only if no animator is held, so a player that was missing the
    // first time is still found.
    if (!playerAnimator_) TakeAnimator();
    if (HoldsController()) LockPlayerControl();
    QvAnimator::UpdateAnimatorBool(playerAnimator_.Get(), kGiveFoodBool, true);
    Start(Restore());
}

void GiveFood::TakeAnimator() {
    SceneObject* player = Engine::Current().FindWithTag(kPlayerTag);
    if (!player) return;
    if (auto* animator = player->GetComponentInChildren<Animator>()) playerAnimator_ = animator;
}

bool GiveFood::HoldsController() const {
    return playerAnimator_ && playerAnimator_->Object().GetComponentInParent<QuilloController>();
}

Routine GiveFood::Restore() {
    co_await Seconds(duration);
    QvAnimator::UpdateAnimatorBool(playerAnimator_.Get(), kGiveFoodBool, false);
    PlaceFood();
    if (HoldsController()) UnlockPlayerControl();
    // Started after the unlock, so a trigger that takes control again is not undone by it.
    if (GameManager* game = GameManager::Instance()) {
        for (const Ref<SceneObject>& trigger : triggersWhenFinished) game->StartTrigger(trigger);
    }
}

void GiveFood::PlaceFood() const {
    if (!food || !playerAnimator_) return;
    // The character's object: the one with the controller, else the animator's own.
    auto* controller = playerAnimator_->Object().GetComponentInParent<QuilloController>();
    const Transform& character = controller ? controller->GetTransform() : playerAnimator_->GetTransform();
    // A mirrored character faces against its right axis: with a scale x of -1 and the default
    // distance the food lands 0.35 units along minus right.
    const Vec3 front = character.Right() * Sign(character.LocalScale().x);
    food->GetTransform().SetPosition(character.Position() + front * foodDistance);
    food->SetActive(true);
}

}  // namespace sl
