/*
 * Holds the parts of the mover that touch the player and the senses: the move sound and effect,
 * the player lock and the contact flags. The late step compares the measured speed with a small
 * threshold and starts or silences the sound from that. The trigger handlers pass colliders on the
 * player layer to `SeePlayer`, which remembers the controller and raises the contact flags until
 * that same object leaves.
 */
#include "core/game_manager.h"
#include "mechanisms/path/path_movement.h"
#include "platform/audio/sound_emitter.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {

/// Below this squared length a speed counts as none.
constexpr float kZeroSpeedSquared = 1e-10f;

bool OnPlayerLayer(const Collider& collider) {
    return collider.Object().Layer() == Engine::Current().Layers().Index(PathMovement::kPlayerLayer);
}

}  // namespace

void PathMovement::OnLateStep() {
    // Compares squares to spare a root: 1e-10 corresponds to a speed of 0.00001 units a second.
    const bool moving = glm::dot(currentSpeed_, currentSpeed_) >= kZeroSpeedSquared;
    if (activeInRuntime_ && moving) {
        FXPlayMoveSound();
        FXPlayMove();
    } else if (!(activeInRuntime_ && stop_)) {
        // An orbit step holds the mover without silencing it.
        FXStopMoveSound();
    }
}

void PathMovement::FXPlayMove() {
    if (SceneObject* fx = fxMoving_.Get()) fx->SetActive(true);
}

void PathMovement::FXStopMove() {
    if (SceneObject* fx = fxMoving_.Get()) fx->SetActive(false);
}

void PathMovement::FXPlayMoveSound() {
    // The late step calls this on every moving frame; the flag lets only the first one post the
    // sound, until `FXStopMoveSound` clears it.
    if (isMoveSfxPlaying_) return;
    isMoveSfxPlaying_ = true;
    // The emitter is looked up once, at the first play with a sound object set. If that object has
    // no emitter, the search is not repeated.
    if (!moveSfxLookedUp_ && PlayerMoveSfx) {
        moveSfxLookedUp_ = true;
        moveSfx_ = PlayerMoveSfx->GetComponent<SoundEmitter>();
    }
    if (SoundEmitter* emitter = moveSfx_.Get()) emitter->Post();
}

void PathMovement::FXStopMoveSound() {
    if (!isMoveSfxPlaying_) return;
    isMoveSfxPlaying_ = false;
    if (SoundEmitter* emitter = moveSfx_.Get()) emitter->Stop(0);
}

void PathMovement::DoLockPlayer(bool lock) {
    if (!LockPlayer || !OneShot || !Engine::Exists()) return;
    SceneObject* player = Engine::Current().FindWithTag(kPlayerTag);
    QuilloController* controller = player ? player->GetComponent<QuilloController>() : nullptr;
    if (!controller) return;
    InputManager* input = InputManager::Instance();
    GameManager* game = GameManager::Instance();
    // Both flags take the value of `lock`, so the release undoes the same two that the lock set.
    if (input) input->ForbidInput = input->ForbidRotation = lock;
    if (lock) {
        if (game) game->FreezeCharacter();
        controller->SetForce(Vec2(0));
    } else if (game) {
        game->CanMove = true;
    }
}

void PathMovement::SeePlayer(Collider& other, bool stay) {
    QuilloController* controller = controller_.Get();
    // An entry looks the controller up afresh; a stay reuses the remembered one and searches only
    // when there is none.
    if (!controller || !stay) controller = other.Object().GetComponent<QuilloController>();
    if (!controller) return;
    // Only the controller's own body counts while staying, not other colliders on the player.
    if (stay && &controller->GetTransform() != &other.GetTransform()) return;
    controller_ = controller;
    collidingWithPlayer_ = true;
    // Touching the trigger is not enough: the player must be standing on this very object.
    if (controller->StandingOn() == &Object()) playerIsOn_ = true;
}

void PathMovement::OnTriggerEnter(Collider& other) {
    if (OnPlayerLayer(other)) SeePlayer(other, false);
}

void PathMovement::OnTriggerStay(Collider& other) {
    if (OnPlayerLayer(other)) SeePlayer(other, true);
}

void PathMovement::OnTriggerExit(Collider& other) {
    if (!OnPlayerLayer(other)) return;
    const QuilloController* controller = controller_.Get();
    // Another player-layer collider leaving must not end the contact, so only the remembered
    // controller's object clears it.
    if (!controller || &controller->Object() != &other.Object()) return;
    collidingWithPlayer_ = false;
    playerIsOn_ = false;
    controller_ = nullptr;
}

}  // namespace sl
