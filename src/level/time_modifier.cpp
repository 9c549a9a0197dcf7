#include "level/time_modifier.h"

#include <optional>

#include "core/game_manager.h"
#include "platform/physics/collider.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"
#include "ui/gui_manager.h"

namespace sl {

namespace {

struct SlowMotion {
    int running = 0;
    float scaleBefore = 1.0f;
};
RunWide<SlowMotion> sSlowMotion;

void ShowSplash(bool shown) {
    if (GUIManager* gui = GUIManager::Instance()) gui->SetTimeSplash(shown);
}

/// Sets the scale and leaves the game manager's one remembered scale equal to it, so that no
/// later reset (an unpause, another pickup's end) can bring the slow motion back.
void ReturnTo(float scale) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->SetTimeScale(scale);
    game->SetTimeScale(scale);
}

/// One pickup's share of the slow motion; the last share to go ends it, also when its routine is
/// cut short by the pickup's object going away.
class SlowMotionShare {
public:
    SlowMotionShare() {
        if (sSlowMotion->running++ == 0) sSlowMotion->scaleBefore = Time::TimeScale();
    }
    SlowMotionShare(const SlowMotionShare&) = delete;
    SlowMotionShare& operator=(const SlowMotionShare&) = delete;
    ~SlowMotionShare() {
        if (--sSlowMotion->running > 0) return;
        ReturnTo(sSlowMotion->scaleBefore);
        ShowSplash(false);
    }
};

}  // namespace

void TimeModifier::Describe(TypeInfo<TimeModifier>& type) {
    type.Field("Effect", &TimeModifier::Effect)
        .Field("TimeSpeed", &TimeModifier::TimeSpeed)
        .Field("Duration", &TimeModifier::Duration);
}

int TimeModifier::RunningCount() {
    return sSlowMotion->running;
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
    std::optional<SlowMotionShare> share(std::in_place);
    if (GameManager* game = GameManager::Instance()) game->SetTimeScale(TimeSpeed);
    ShowSplash(true);
    co_await Seconds(Duration * TimeSpeed);
    share.reset();
    SetShown(true);
    Object().SetActive(false);
}

void TimeModifier::SetShown(bool shown) {
    if (Renderer* renderer = GetComponent<Renderer>()) renderer->SetEnabled(shown);
    if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(shown);
}

}  // namespace sl
