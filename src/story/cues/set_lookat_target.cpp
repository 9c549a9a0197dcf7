/*
 * Gives a look target to one receiver after an optional delay and takes it back when the cue is
 * disabled. Enabling hands Lookat to the game manager, and Lookat starts at most one ending
 * routine, either timed or waiting for movement. Both endings just switch the cue off, which
 * leaves the clearing to OnDisable.
 */
#include "story/cues/set_lookat_target.h"

#include "core/game_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"
#include "story/cues/third_person_user_control.h"
#include "world/follower/ai_follower_control.h"

namespace sl {

namespace {
/// The look routines run on the game manager, so they outlive a cue switched off meanwhile.
void Host(Routine routine) {
    // Without a game manager the routine is not started and no look is given.
    if (GameManager* game = GameManager::Instance()) game->Start(std::move(routine));
}

bool Moving(const CharacterBehavior& behavior) {
    const CharacterBehaviorState& state = behavior.BehaviorState();
    return state.IsDead || state.Jumping || behavior.HorizontalMove() != 0 || behavior.VerticalMove() != 0;
}
}  // namespace

void SetLookatTarget::Describe(TypeInfo<SetLookatTarget>& type) {
    type.Field("aiFollower", &SetLookatTarget::aiFollower)
        .Field("userControll", &SetLookatTarget::userControll)
        .Field("behavior", &SetLookatTarget::behavior)
        .Field("target", &SetLookatTarget::target)
        .Field("duration", &SetLookatTarget::duration)
        .Field("delay", &SetLookatTarget::delay)
        .Field("interruptByMovement", &SetLookatTarget::interruptByMovement);
}

void SetLookatTarget::OnEnable() {
    Host(Lookat(this));
}

// The follower comes first, then the user control, then the behavior. A player found here is kept
// in behavior, so clearing reaches the same character later.
void SetLookatTarget::Apply(const Ref<SceneObject>& look) {
    if (aiFollower) {
        aiFollower->SetLookatTarget(look);
        return;
    }
    if (userControll) {
        userControll->lookAtTarget = look;
        return;
    }
    if (!behavior) {
        if (SceneObject* player = Engine::Current().FindWithTag("Player"))
            behavior = player->GetComponent<CharacterBehavior>();
    }
    if (behavior) behavior->SetLookatTarget(look.Get());
}

Routine SetLookatTarget::Lookat(Ref<SetLookatTarget> cue) {
    if (cue && cue->delay > 0) co_await Seconds(cue->delay);
    // Switched off during the wait: its disabling has cleared the look already and must stay last.
    if (!cue || !cue->IsActiveAndEnabled()) co_return;
    cue->Apply(cue->target);
    // A duration above 0 wins over interruptByMovement. The behavior is tested after Apply because
    // Apply may just have found it.
    if (cue->duration > 0) {
        Host(StopLookat(cue, cue->duration));
    } else if (cue->interruptByMovement && cue->behavior && !cue->behavior->BehaviorState().IsDead) {
        Host(InterruptLookat(cue, cue->behavior));
    }
}

Routine SetLookatTarget::StopLookat(Ref<SetLookatTarget> cue, float seconds) {
    co_await Seconds(seconds);
    if (cue) cue->SetEnabled(false);
}

Routine SetLookatTarget::InterruptLookat(Ref<SetLookatTarget> cue, Ref<CharacterBehavior> behavior) {
    // The condition also ends when the character is gone; otherwise the routine would wait
    // forever. The reference is captured by value, so the condition holds its own copy.
    co_await Until([behavior] { return !behavior || Moving(*behavior); });
    if (cue) cue->SetEnabled(false);
}

void SetLookatTarget::OnDisable() {
    Apply(nullptr);
}

}  // namespace sl
