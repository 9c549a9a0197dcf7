/*
 * Runs the slow motion from pickup to expiry in one routine. A character entering the trigger
 * starts ChangeTime(), whose PickupShare holds the slow motion and counts this pickup in a shared
 * counter until the wait is over. Meanwhile the pickup is hidden but active; afterwards it is
 * deactivated until a respawn activates it again.
 */
#include "level/time_modifier.h"

#include <optional>

#include "core/game_manager.h"
#include "level/slow_motion.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"
#include "ui/gui_manager.h"

namespace sl {

namespace {

/// Pickups whose slow motion is running; the splash shows while any is.
RunWide<int> sPickupsRunning;

void ShowSplash(bool shown) {
    if (GUIManager* gui = GUIManager::Instance()) gui->SetTimeSplash(shown);
}

/// One pickup's share of the slow motion; also cut short by the pickup's object going away.
class PickupShare {
public:
    PickupShare() { ++*sPickupsRunning; }
    PickupShare(const PickupShare&) = delete;
    PickupShare& operator=(const PickupShare&) = delete;
    ~PickupShare() {
        // Of two overlapping pickups, the first to end takes the count from 2 to 1 and leaves the
        // splash up; the second reaches 0 and hides it.
        if (--*sPickupsRunning == 0) ShowSplash(false);
    }

private:
    SlowMotionShare share_;
};

}  // namespace

void TimeModifier::Describe(TypeInfo<TimeModifier>& type) {
    type.Field("Effect", &TimeModifier::Effect)
        .Field("TimeSpeed", &TimeModifier::TimeSpeed)
        .Field("Duration", &TimeModifier::Duration);
}

int TimeModifier::RunningCount() {
    return *sPickupsRunning;
}

void TimeModifier::onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) {
    Object().SetActive(true);
}

void TimeModifier::OnTriggerEnter(Collider& other) {
    if (!other.Object().GetComponent<CharacterBehavior>()) return;
    Start(ChangeTime());
    if (Effect) {
        SceneObject& made = Engine::Current().Instantiate(*Effect);
        made.GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    }
    SetShown(false);
}

Routine TimeModifier::ChangeTime() {
    std::optional<PickupShare> share(std::in_place);
    if (GameManager* game = GameManager::Instance()) game->SetTimeScale(TimeSpeed);
    ShowSplash(true);
    // The wait runs in scaled time: with the defaults it is 1.0 * 0.5 = 0.5 scaled seconds, which
    // last one real second at half speed.
    co_await Seconds(Duration * TimeSpeed);
    share.reset();
    // Shown again before going inactive, because the respawn only activates the object and would
    // otherwise bring back a pickup with its renderer and collider off.
    SetShown(true);
    Object().SetActive(false);
}

void TimeModifier::SetShown(bool shown) {
    if (Renderer* renderer = GetComponent<Renderer>()) renderer->SetEnabled(shown);
    if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(shown);
}

}  // namespace sl
