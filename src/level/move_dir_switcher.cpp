/*
 * Steers its walker from the stay callback, which first checks who is touching and how close, then
 * stops or turns it. changed_ limits turning to once per stay; leaving, or switching the component
 * on or off, clears it. Switching on also clears StopMoving, so stop mode has to be set after the
 * component is enabled.
 */
#include "level/move_dir_switcher.h"

#include <string_view>

#include "core/game_manager.h"
#include "level/walker_contact.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kStopMessage = "StopMoving";
// Its argument is the turn in degrees about the up axis.
constexpr std::string_view kTurnMessage = "OnMoveDirChanged";
constexpr float kQuarterTurn = 90.0f;
constexpr int kQuarterTurnChoices = 4;
}  // namespace

void MoveDirSwitcher::Describe(TypeInfo<MoveDirSwitcher>& type) {
    type.Field("Target", &MoveDirSwitcher::Target)
        .Field("Distance", &MoveDirSwitcher::Distance)
        .Field("StopMoving", &MoveDirSwitcher::StopMoving)
        .Field("triggersWhenStop", &MoveDirSwitcher::triggersWhenStop)
        .Field("debugColor", &MoveDirSwitcher::debugColor);
}

float MoveDirSwitcher::RandomTurn() {
    // Opposite signs overlap: -270 degrees gives the same heading as +90, and -180 the same as
    // +180. Zero quarters leaves the walker going straight on.
    const float sign = Random::Default().Range(0, 2) == 0 ? -1.0f : 1.0f;
    const int quarters = Random::Default().Range(0, kQuarterTurnChoices);
    return static_cast<float>(quarters) * kQuarterTurn * sign;
}

void MoveDirSwitcher::OnEnable() {
    changed_ = false;
    StopMoving = false;
}

void MoveDirSwitcher::OnDisable() {
    changed_ = false;
    StopMoving = false;
}

void MoveDirSwitcher::OnTriggerStay(Collider& other) {
    // A turn happens once per stay; stop mode repeats.
    if (changed_ && !StopMoving) return;
    // Other bodies return before changed_ is set, so they cannot use up the walker's turn.
    if (!Target || WalkerController(other) != Target.Get()) return;
    const Vec3 d = Target->GetTransform().Position() - GetTransform().Position();
    // Compares squares to avoid a root: with Distance 0.1, offsets of 0.05 on both axes give 0.005
    // against 0.01 and count as close. A walker still too far away is tested again in the next
    // step.
    if (d.x * d.x + d.z * d.z > Distance * Distance) return;
    changed_ = true;
    SceneObject* walker = other.Object().Parent();
    if (StopMoving) {
        // The message goes to the parent of the touching collider; without a parent it is skipped,
        // but the triggers still fire.
        if (walker) walker->SendMessage(kStopMessage);
        GameManager* game = GameManager::Instance();
        if (!game) return;
        for (const Ref<SceneObject>& trigger : triggersWhenStop) game->StartTrigger(trigger);
        return;
    }
    if (walker) walker->SendMessage(kTurnMessage, Value(RandomTurn()));
}

void MoveDirSwitcher::OnTriggerExit(Collider&) {
    changed_ = false;
}

void MoveDirSwitcher::onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) {
    // If the switcher was on, this runs OnDisable, so a respawn also ends stop mode.
    SetEnabled(false);
}

}  // namespace sl
