/*
 * Turns on-screen controls, keys and pads into moves, jumps and actions on one player reference
 * shared by all scenes. Each frame the step first makes sure a player is held, then polls the
 * device axes and buttons and sends them through the same methods that the registered operations
 * expose. The gates differ from action to action, so a change to one method does not carry over to
 * its neighbours. Walk input also passes a fall timer that lives across frames. Control settings
 * are read from the preferences at start and written back whenever they are set.
 */
#include "player/input_manager.h"

#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/qv_event_manager.h"
#include "platform/input/input.h"
#include "platform/scene/clock.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/button_activated_zone.h"
#include "player/character_abilities.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "story/dialogue_trigger.h"
#include "ui/gui_manager.h"

namespace sl {

// The two `SetMovement` overloads need distinct names here, and the casts pick which one each name
// binds to. `IsMobile` goes through its getter and setter, as its field is private.
void InputManager::Describe(TypeInfo<InputManager>& type) {
    using I = InputManager;
    type.Field("NoInputWhenFalling", &I::NoInputWhenFalling)
        .Field("NoOrbitInAir", &I::NoOrbitInAir)
        .Field("ForbidInput", &I::ForbidInput)
        .Field("ForbidRotation", &I::ForbidRotation)
        .Field("SwitchKeys", &I::SwitchKeys)
        .Field("Pull", &I::Pull)
        .Property("IsMobile", &I::IsMobile, &I::SetIsMobile)
        .Operation("SetMovement", static_cast<void (I::*)(Vec2)>(&I::SetMovement))
        .Operation("SetMovementFromKeys", static_cast<void (I::*)()>(&I::SetMovement))
        .Operation("JumpPressedDown", &I::JumpPressedDown)
        .Operation("JumpReleased", &I::JumpReleased)
        .Operation("Dash", &I::Dash)
        .Operation("Run", &I::Run)
        .Operation("RunStop", &I::RunStop)
        .Operation("Jetpack", &I::Jetpack)
        .Operation("JetpackStop", &I::JetpackStop)
        .Operation("Melee", &I::Melee)
        .Operation("ShootOnce", &I::ShootOnce)
        .Operation("ShootStart", &I::ShootStart)
        .Operation("ShootStop", &I::ShootStop)
        .Operation("Pause", &I::Pause)
        .Operation("SetMovementMode", &I::SetMovementMode)
        .Operation("SetRotationMethod", &I::SetRotationMethod)
        .Operation("Pushing", &I::Pushing)
        .Operation("ForceSwitchMode", &I::ForceSwitchMode);
}

namespace {
constexpr const char* kSwitchKeysKey = "SwitchKeys";
constexpr const char* kMovementModeKey = "MovementMode";
constexpr const char* kRotationMethodKey = "RotationMethod";
constexpr const char* kJumpButton = "Jump";
constexpr const char* kPullKey = "Right Ctrl";
constexpr const char* kRotateLeftButton = "RotateLeft";
constexpr const char* kRotateRightButton = "RotateRight";
// A fall cuts the walk input after one frame at 30 a second: counted in real time, steering in the
// air lasts as long at any frame rate, and slow motion keeps the frame it had.
constexpr double kFallCutsInputAfter = 1.0 / 30;
// Absorbs rounding in the time subtraction. At 60 frames a second two frames should add up to
// 1/30, but a sum a hair below it would otherwise delay the cut by a whole frame.
constexpr double kTimeSlack = 1e-4;
// The keys the on-screen jump and turn buttons stand for: Space, left and right arrow.
constexpr int kJumpContinueKey = 32;
constexpr int kRotateLeftContinueKey = 276;
constexpr int kRotateRightContinueKey = 275;

/// A press of `button` as the on-screen button mapped to `keyCode`; the dialogue hears that key
/// itself, so a press that is the key gives nothing more.
void ForwardContinue(const char* button, int keyCode) {
    // With Space bound to the jump button, a Space press stops here because the dialogue reads
    // that key. A pad press of the same button has no key 32 behind it, so it is passed on as 32.
    if (!Input::GetButtonDown(button) || Input::GetKeyDown(keyCode)) return;
    if (DialogueTrigger* dialogue = DialogueTrigger::sCurrDialogue().Get())
        dialogue->ContinueBtnPress(keyCode);
}

/// The player of the run, shared by every scene's input manager.
RunWide<Ref<CharacterBehavior>>& SharedPlayer() {
    static RunWide<Ref<CharacterBehavior>> player;
    return player;
}

// Without a game manager the game counts as not paused, while `CanMove` below answers false. Code
// that asks only for the pause therefore still runs, and code that asks for `CanMove` does not.
bool IsPaused() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->Paused();
}

bool CanMove() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->CanMove;
}

// Reads as 0 when there is no preference store or the key is missing, so a setting never saved
// comes out as off.
int StoredInt(const char* key) {
    return HasPrefs() ? Prefs().GetInt(key, 0) : 0;
}

void StoreInt(const char* key, int value) {
    if (HasPrefs()) Prefs().SetInt(key, value);
}

/// The movement axes of the keyboard and pads; the alternative ones while `SwitchKeys` is set.
Vec2 DeviceAxes(bool switchKeys) {
    return switchKeys ? Vec2(Input::GetAxis("Horizontal_1"), Input::GetAxis("Vertical_1"))
                      : Vec2(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
}
}  // namespace

bool InputManager::IsJoyStick() const {
    // Only the first entry decides: an empty list or an empty first name gives false.
    const std::vector<std::string> names = Input::GetJoystickNames();
    return !names.empty() && !names.front().empty();
}

CharacterBehavior* InputManager::Player() {
    return (*SharedPlayer()).Get();
}

QuilloController* InputManager::PlayerController() {
    CharacterBehavior* player = Player();
    return player ? player->Controller() : nullptr;
}

void InputManager::TakePlayer() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The shared reference is overwritten only by a real player, so a manager that has none yet
    // leaves the earlier one in place.
    if (CharacterBehavior* player = gm->Player()) *SharedPlayer() = player;
}

void InputManager::OnStart() {
    TakePlayer();
    ForceSwitchMode(true);
    SwitchKeys = false;
    GameManager* gm = GameManager::Instance();
    // With `DeletePlayerPrefs` set the stored choice is skipped, and the write below replaces it
    // with 0.
    if (gm && !gm->DeletePlayerPrefs && HasPrefs() && Prefs().HasKey(kSwitchKeysKey)) {
        SwitchKeys = Prefs().GetInt(kSwitchKeysKey) == 1;
    }
    StoreInt(kSwitchKeysKey, SwitchKeys ? 1 : 0);
    // The setters store the value again as well as pass it to the GUI, which normalises it: a
    // stored 2 is not 1, so it becomes false and is saved as 0.
    SetMovementMode(StoredInt(kMovementModeKey) == 1);
    SetRotationMethod(StoredInt(kRotationMethodKey) == 1);
}

void InputManager::OnStep() {
    // Retried each frame while the reference is empty, since the game manager may not have had a
    // player at start. It has to come before the routing, which acts on that player.
    if (!Player()) TakePlayer();
    RouteDevices();
}

void InputManager::OnDisable() {
    log::Info("InputManager Disabled");
}

void InputManager::ForceSwitchMode(bool init) {
    // Only ever switches mobile mode on; without a GUI the flag keeps the value it had.
    if (GUIManager::Instance()) isMobile_ = true;
}

void InputManager::SetMovementMode(bool joyStickMode) {
    StoreInt(kMovementModeKey, joyStickMode ? 1 : 0);
    if (GUIManager* gui = GUIManager::Instance()) gui->SetMovementMode(joyStickMode);
}

void InputManager::SetRotationMethod(bool btnMode) {
    StoreInt(kRotationMethodKey, btnMode ? 1 : 0);
    if (GUIManager* gui = GUIManager::Instance()) gui->SetRotationMethod(btnMode);
}

void InputManager::SetMovement(Vec2 movement) {
    // An idle on-screen joystick sends zero every frame; it must not stop a walk by keys or pad.
    if (devicesMoving_ && movement == Vec2(0)) return;
    ForwardMovement(movement);
}

void InputManager::ForwardMovement(Vec2 movement) {
    if (ForbidInput) return;
    if (IsPaused()) {
        // A release during the pause still stops the walk, or the character walks on afterwards.
        if (movement == Vec2(0)) {
            // Written straight to the player, ahead of the `CanMove` test and without the movement
            // events.
            if (CharacterBehavior* player = Player()) {
                player->SetHorizontalMove(0);
                player->SetVerticalMove(0);
            }
        }
        return;
    }
    // Listeners get the raw axes, before the `CanMove` and fall checks, so they hear movement even
    // when the player is not moved.
    QvEventManager::TriggerFloatEvent("HorizontalMovement", movement.x);
    QvEventManager::TriggerFloatEvent("VerticalMovement", movement.y);
    CharacterBehavior* player = Player();
    if (!CanMove() || !player) return;
    if (FallCutsInput(player->Controller())) movement = Vec2(0);
    player->SetHorizontalMove(movement.x);
    player->SetVerticalMove(movement.y);
}

// Tells whether the current fall has lasted long enough to cut steering, and keeps the timer as it
// goes. A missing controller counts as not falling. Landing, or turning the rule off, resets the
// frame mark so that the next fall is timed afresh.
bool InputManager::FallCutsInput(const QuilloController* controller) {
    const bool falling = controller && !controller->State().IsCollidingBelow && controller->State().IsFalling;
    if (!NoInputWhenFalling || !falling) {
        fallFrame_ = -1;
        return false;
    }
    // The fall began in the movement step of the frame before it shows here.
    const std::int64_t frame = Time::FrameCount();
    // A gap of more than one frame since the last falling call starts a new fall; a second call in
    // the same frame keeps the start. One frame is counted in at once: at 30 frames a second the
    // first call already cuts, at 60 the first sees about 0.017 s and passes, and the second sees
    // 0.033 s and cuts.
    if (fallFrame_ < frame - 1) fallStart_ = Time::UnscaledSeconds() - Time::UnscaledDeltaTime();
    fallFrame_ = frame;
    return Time::UnscaledSeconds() - fallStart_ + kTimeSlack >= kFallCutsInputAfter;
}

void InputManager::SetMovement() {
    CharacterBehavior* player = Player();
    if (!CanMove() || !player || isMobile_) return;
    // The key choice comes from the current instance, with the default axes if there is none,
    // while the fall timer used below is this object's own.
    InputManager* scene = Instance();
    Vec2 movement = DeviceAxes(scene && scene->SwitchKeys);
    if (FallCutsInput(player->Controller())) movement = Vec2(0);
    player->SetHorizontalMove(movement.x);
    player->SetVerticalMove(movement.y);
}

void InputManager::RouteDevices() {
    RouteMovementAxes();
    RouteButtons();
}

void InputManager::RouteMovementAxes() {
    const Vec2 axes = DeviceAxes(SwitchKeys);
    const bool moving = axes != Vec2(0);
    // Held axes press every frame, like a held on-screen control; letting go sends one release.
    if (moving || devicesMoving_) ForwardMovement(axes);
    // Updated only after forwarding. For axes of 1, 0, 0 over three frames, the calls are a move,
    // one release, then nothing, which leaves the on-screen joystick in charge.
    devicesMoving_ = moving;
}

void InputManager::RouteButtons() {
    if (Input::GetButtonDown(kJumpButton)) JumpPressedDown();
    // Each control stands for its on-screen button's continue key in a running dialogue.
    ForwardContinue(kJumpButton, kJumpContinueKey);
    ForwardContinue(kRotateLeftButton, kRotateLeftContinueKey);
    ForwardContinue(kRotateRightButton, kRotateRightContinueKey);
    // Checked after the press, so a tap that goes down and up within one frame starts the jump
    // before stopping it.
    if (Input::GetButtonUp(kJumpButton)) JumpReleased();
    if (Input::GetButtonDown(kPauseButton)) Pause();
}

void InputManager::JumpPressedDown() {
    if (IsPaused() || ForbidInput) return;
    QvEventManager::TriggerEvent("Jump");
    CharacterBehavior* player = Player();
    if (!player) return;
    CharacterBehaviorState& state = player->BehaviorState();
    // Inside a zone the press belongs to the zone and never becomes a jump, even when the zone
    // reference is empty or the player is dead, firing or dashing.
    if (state.InButtonActivatedZone) {
        ButtonActivatedZone* zone = state.ButtonActivatedZone.Get();
        if (zone && !state.IsDead && !state.Firing && !state.Dashing) zone->TriggerButtonAction();
        return;
    }
    // The jump does not ask `CanMove`.
    player->JumpStart();
}

void InputManager::JumpReleased() {
    CharacterBehavior* player = Player();
    if (IsPaused() || ForbidInput || !CanMove() || !player) return;
    player->JumpStop();
}

void InputManager::Dash() {
    if (CharacterBehavior* player = Player(); player && CanMove()) player->Dash();
}

void InputManager::Run() {
    if (CharacterBehavior* player = Player(); player && CanMove()) player->RunStart();
}

void InputManager::RunStop() {
    if (CharacterBehavior* player = Player(); player && CanMove()) player->RunStop();
}

void InputManager::Jetpack() {
    CharacterBehavior* player = Player();
    if (!player || !CanMove()) return;
    // The ability is an optional component looked up on each call; a player without it ignores the
    // press.
    if (auto* jetpack = player->GetComponent<CharacterJetpack>()) jetpack->JetpackStart();
}

void InputManager::JetpackStop() {
    CharacterBehavior* player = Player();
    if (!player || !CanMove()) return;
    if (auto* jetpack = player->GetComponent<CharacterJetpack>()) jetpack->JetpackStop();
}

void InputManager::Melee() {
    CharacterBehavior* player = Player();
    if (!player || !CanMove()) return;
    if (auto* melee = player->GetComponent<CharacterMelee>()) melee->Melee();
}

namespace {
/// The shooting component of the player with the movement axes as its moves, or none.
CharacterShoot* AimedShoot(CharacterBehavior* player) {
    if (!player || !CanMove()) return nullptr;
    auto* shoot = player->GetComponent<CharacterShoot>();
    if (!shoot) return nullptr;
    // The direction is written before the component is returned, so start, stop and single shots
    // all act with the axes of this moment.
    shoot->SetHorizontalMove(Input::GetAxis("Horizontal"));
    shoot->SetVerticalMove(Input::GetAxis("Vertical"));
    return shoot;
}
}  // namespace

void InputManager::ShootOnce() {
    if (CharacterShoot* shoot = AimedShoot(Player())) shoot->ShootOnce();
}

void InputManager::ShootStart() {
    if (CharacterShoot* shoot = AimedShoot(Player())) shoot->ShootStart();
}

void InputManager::ShootStop() {
    if (CharacterShoot* shoot = AimedShoot(Player())) shoot->ShootStop();
}

void InputManager::Pause() {
    // Level preferences are saved before the pause is requested. Each manager is optional, and
    // neither a player nor `ForbidInput` has a say here.
    if (LevelManager* lm = LevelManager::Instance()) lm->SaveAllLevelPrefs();
    if (GameManager* gm = GameManager::Instance()) gm->Pause(true, true, true);
}

// Works by polling: `Pull` changes only inside a call, so it follows the key only as often as this
// is called. While the key is up, every call asks the controller to release, not just the first
// one after letting go.
void InputManager::Pushing() {
    if (Input::GetKey(kPullKey)) {
        Pull = true;
        return;
    }
    Pull = false;
    if (QuilloController* controller = PlayerController()) controller->ReleasePull();
}

}  // namespace sl
