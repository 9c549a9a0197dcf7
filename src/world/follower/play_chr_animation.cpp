/*
 * Sets an animator bool on being enabled and resets it in Stop, which the timed routine, OnDisable
 * or outside code can reach. With disableCharacter, the driver and follower on the animator's
 * object are switched off along with the bool and on again in Stop.
 */
#include "world/follower/play_chr_animation.h"

#include "core/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "story/cues/third_person_character.h"
#include "world/follower/ai_follower_control.h"

namespace sl {

void PlayChrAnimation::Describe(TypeInfo<PlayChrAnimation>& type) {
    type.Field("animator", &PlayChrAnimation::animator)
        .Field("condition", &PlayChrAnimation::condition)
        .Field("stopDelay", &PlayChrAnimation::stopDelay)
        .Field("disableCharacter", &PlayChrAnimation::disableCharacter)
        .Field("stopWhenDisabled", &PlayChrAnimation::stopWhenDisabled);
}

void PlayChrAnimation::OnEnable() {
    if (!animator) {
        // The player's animator is kept in the field, so later enablings and Stop use the same
        // one.
        if (SceneObject* player = Engine::Current().FindWithTag("Player"))
            animator = player->GetComponent<Animator>();
    }
    if (!animator || condition.empty()) return;
    if (disableCharacter) SwitchCharacter(false);
    animator->SetBool(condition, true);
    if (stopDelay <= 0) return;
    // Hosted by the game manager, so the stop comes even when this object is switched off.
    if (GameManager* game = GameManager::Instance()) game->Start(StopLater(this, stopDelay));
}

void PlayChrAnimation::OnDisable() {
    // Without stopWhenDisabled the bool stays set, until the timer if one is running.
    if (stopWhenDisabled) Stop();
}

void PlayChrAnimation::Stop() {
    if (!animator) return;
    animator->SetBool(condition, false);
    if (disableCharacter) SwitchCharacter(true);
}

void PlayChrAnimation::SwitchCharacter(bool on) const {
    SceneObject& chr = animator->Object();
    if (auto* driver = chr.GetComponent<ThirdPersonCharacter>()) driver->SetEnabled(on);
    if (auto* follower = chr.GetComponent<AIFollowerControl>()) follower->SetEnabled(on);
}

// Static and given its cue and delay as arguments, because the cue may be destroyed during the
// wait; the test afterwards then skips the stop. Changing stopDelay meanwhile does not move a stop
// already under way.
Routine PlayChrAnimation::StopLater(Ref<PlayChrAnimation> cue, float delay) {
    co_await Seconds(delay);
    if (cue) cue->Stop();
}

}  // namespace sl
