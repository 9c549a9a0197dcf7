/*
 * Starts a character's walk and records where it is headed. Waking looks up the two other controls
 * on the character, and GotoTarget switches them off before it enables the walking control and
 * passes on the target. The destination is stored last, and only for the hub's two named
 * characters.
 */
#include "story/cues/set_target.h"

#include "core/game_manager.h"
#include "platform/math/json_text.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "story/cues/ai_character_control.h"
#include "story/cues/follow.h"
#include "story/cues/third_person_user_control.h"
#include "story/office.h"
#include "world/follower/ai_follower_control.h"

namespace sl {

void SetTarget::Describe(TypeInfo<SetTarget>& type) {
    type.Field("character", &SetTarget::character)
        .Field("target", &SetTarget::target)
        .Field("speed", &SetTarget::speed)
        .Field("lookTargets", &SetTarget::lookTargets)
        .Field("cameraFollow", &SetTarget::cameraFollow)
        .Field("walkSfxPitch", &SetTarget::walkSfxPitch)
        .Operation("GotoTarget", &SetTarget::GotoTarget);
}

void SetTarget::OnWake() {
    if (!character) return;
    userControl_ = character->GetComponent<ThirdPersonUserControl>();
    follower_ = character->GetComponent<AIFollowerControl>();
}

void SetTarget::OnEnable() {
    GotoTarget();
}

void SetTarget::GotoTarget() {
    Office* office = Office::Instance();
    if (!office || office->IsQuitGame()) return;
    if (!character || !character->Object().ActiveInHierarchy()) return;
    if (userControl_) userControl_->SetEnabled(false);
    if (follower_) follower_->SetEnabled(false);
    // A speed of 0 or less, such as the default -1, leaves the character's walk pitch as it is.
    if (speed > 0) character->walkSfxPitch = walkSfxPitch;
    character->SetEnabled(true);
    character->SetTarget(target, speed, &lookTargets, cameraFollow);
    SceneObject& walker = character->Object();
    // In debug mode a walk without a camera follow releases the hub camera from this walker; a
    // camera following somebody else is left alone.
    if (!cameraFollow && office->debug && office->Camera) {
        auto* follow = office->Camera->GetComponent<Follow>();
        if (follow && follow->Target().Get() == &walker) follow->SetTargetNow(nullptr);
    }
    const char* key = nullptr;
    if (office->Man.Get() == &walker) key = "Target_Man";
    if (office->Woman.Get() == &walker) key = "Target_Woman";
    // From here on the returns skip only the storing, since the walk has already begun. Any other
    // character has no key.
    if (!key || !target) return;
    const GameManager* game = GameManager::Instance();
    if ((game && game->DeletePlayerPrefs) || office->IsShowStoryBoard()) return;
    // Stores the target's position as it is now, not the walker's, so an interrupted walk still
    // counts as finished.
    Prefs().SetString(key, ToJsonText(target->GetTransform().Position()));
}

}  // namespace sl
