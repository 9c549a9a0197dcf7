/*
 * Splits the sequence between a routine and the frame step. Steps() picks the next step and then
 * waits, while OnStep() turns the player and the follower until the step's degrees are reached and
 * Snap() sets the final heading. The two talk through angleTotalPerTurn_: zero or more means a
 * step is being turned, a negative value that the routine may go on. When the steps run out,
 * Finish() releases the player, starts the triggers and disables the component; enabling it again
 * starts over.
 */
#include "level/turn_player.h"

#include <string_view>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/check_point.h"
#include "level/player_lock.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";

float LocalYaw(const Transform& transform) {
    return transform.LocalEulerAngles().y;
}

void SetLocalYaw(Transform& transform, float yaw) {
    const Vec3 angles = transform.LocalEulerAngles();
    transform.SetLocalEulerAngles(Vec3(angles.x, yaw, angles.z));
}
}  // namespace

void TurnPlayer::Describe(TypeInfo<TurnPlayer>& type) {
    type.Field("turns", &TurnPlayer::turns)
        .Field("follower", &TurnPlayer::follower)
        .Field("followerExceptTurn", &TurnPlayer::followerExceptTurn)
        .Field("exceptionAnimCurve", &TurnPlayer::exceptionAnimCurve)
        .Field("audio", &TurnPlayer::audio)
        .Field("RotateEvent", &TurnPlayer::RotateEvent)
        .Field("triggersWhenFinished", &TurnPlayer::triggersWhenFinished)
        .Field("lockPlayer", &TurnPlayer::lockPlayer);
}

void TurnPlayer::OnEnable() {
    if (!player_) {
        if (SceneObject* tagged = Engine::Current().FindWithTag(kPlayerTag)) player_ = tagged;
    }
    SceneObject* player = player_.Get();
    if (!player) return;
    // Lock before the steps begin: a sequence of one step or none finishes at once.
    if (lockPlayer) {
        LockPlayerControl();
        SwitchPlayer(false);
    }
    Begin(player->GetTransform());
}

void TurnPlayer::Begin(Transform& player) {
    // A sequence switched off mid-step starts over, rather than finishing the old step first.
    id_ = kIdle;
    angleTotalPerTurn_ = kBetweenSteps;
    nextId_ = 0;
    LevelManager* level = LevelManager::Instance();
    // With a checkpoint the player is first set to its stored yaw; without one the sequence starts
    // from the current heading.
    if (CheckPoint* point = level ? level->CurrentCheckPoint() : nullptr) {
        SetLocalYaw(player, point->playerOrientation);
    }
    angleOrg_ = LocalYaw(player);
    if (follower) angleOrgFollower_ = LocalYaw(follower->GetTransform());
    // Ends a routine still waiting from an earlier enable, since two of them would both advance
    // the step.
    StopAllRoutines();
    Start(Steps());
}

Routine TurnPlayer::Steps() {
    for (;;) {
        if (angleTotalPerTurn_ >= 0.0f) co_await Until([this] { return angleTotalPerTurn_ < 0.0f; });
        id_ = nextId_;
        nextId_ = id_ + 1;
        angleTotalPerTurn_ = 0.0f;
        // With three turns, steps 0 and 1 are turned; at id 2 the next id is 3, so the sequence
        // ends. With one turn or none it ends here at once.
        if (nextId_ >= StepCount()) {
            Finish();
            co_return;
        }
        BeginStep();
    }
}

void TurnPlayer::BeginStep() {
    if (follower && FollowerExcepted() && exceptionAnimCurve.Length() >= kMinCurveKeys) {
        exceptionAnimTime_ = 0.0f;
    }
    if (SceneObject* player = player_.Get(); player && !RotateEvent.Empty()) RotateEvent.Post(*player);
    if (audio) audio->Play();
}

void TurnPlayer::OnStep() {
    if (id_ < 0 || id_ >= StepCount() - 1 || angleTotalPerTurn_ < 0.0f) return;
    SceneObject* player = player_.Get();
    if (!player) return;
    const Turn& turn = turns[static_cast<std::size_t>(id_)];
    const float frameSeconds = Time::DeltaTime();
    const float degrees = turn.speed * frameSeconds;
    angleTotalPerTurn_ += degrees;
    // At the default 10 degrees per second, a frame of 0.02 seconds adds 0.2 degrees, so 90
    // degrees take about 9 seconds. The frame that reaches the goal snaps instead of rotating,
    // which drops the overshoot. With a positive speed, a negative degree is reached in the first
    // frame and jumps straight to its heading.
    if (angleTotalPerTurn_ >= turn.degree) {
        Snap(player->GetTransform(), turn);
        return;
    }
    player->GetTransform().Rotate(Vec3(0.0f, degrees, 0.0f));
    TurnFollower(degrees, frameSeconds);
}

void TurnPlayer::TurnFollower(float degrees, float frameSeconds) {
    if (!follower) return;
    Transform& transform = follower->GetTransform();
    if (!FollowerExcepted()) {
        transform.Rotate(Vec3(0.0f, degrees, 0.0f));
        return;
    }
    // With fewer than two keys the follower stands still during this step.
    if (exceptionAnimTime_ < 0.0f || exceptionAnimCurve.Length() < kMinCurveKeys) return;
    transform.Rotate(Vec3(0.0f, exceptionAnimCurve.Evaluate(exceptionAnimTime_), 0.0f));
    exceptionAnimTime_ += frameSeconds;
}

void TurnPlayer::Snap(Transform& player, const Turn& turn) {
    SetLocalYaw(player, angleOrg_ + turn.degree);
    // Read back instead of summed, so the next step builds on the angle the transform reports.
    angleOrg_ = LocalYaw(player);
    if (follower) {
        Transform& transform = follower->GetTransform();
        // After the exception step the follower is back at the yaw it had before it, wherever the
        // curve left it.
        SetLocalYaw(transform, FollowerExcepted() ? angleOrgFollower_ : angleOrgFollower_ + turn.degree);
        angleOrgFollower_ = LocalYaw(transform);
    }
    angleTotalPerTurn_ = kBetweenSteps;
}

void TurnPlayer::Finish() {
    id_ = nextId_ = kIdle;
    angleTotalPerTurn_ = kBetweenSteps;
    angleOrg_ = angleOrgFollower_ = -1.0f;
    if (lockPlayer && player_) {
        // Undoes the hold from OnEnable() in reverse order, before the triggers start.
        SwitchPlayer(true);
        UnlockPlayerControl();
    }
    if (LevelManager* level = LevelManager::Instance()) level->RestoreTriggeredObject(&Object());
    if (GameManager* game = GameManager::Instance()) {
        for (const Ref<SceneObject>& trigger : triggersWhenFinished) game->StartTrigger(trigger);
    }
    SetEnabled(false);
}

void TurnPlayer::SwitchPlayer(bool on) const {
    SceneObject* player = player_.Get();
    if (!player) return;
    if (auto* controller = player->GetComponent<QuilloController>()) controller->SetEnabled(on);
    if (auto* character = player->GetComponent<CharacterBehavior>()) character->SetEnabled(on);
}

}  // namespace sl
