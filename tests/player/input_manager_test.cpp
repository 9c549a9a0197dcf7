/*
 * Drives the input router through its entry points: direct SetMovement and jump calls, keys, a
 * game pad, and the on-screen button, pad and joystick. Most tests call Begin, which loads the
 * scene and joins router, game manager and player, then feed input and read the result from the
 * player's HorizontalMove, VerticalMove or Jumping. Device events are queued and need a frame to
 * take effect, while direct calls are checked at once. The two tests on stored settings start the
 * scene themselves, because they load it a second time.
 */
#include "player/input_manager.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/math/json_text.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "player/touch/qv_touch_button.h"
#include "player/touch/qv_touch_joystick.h"
#include "player/touch/qv_touch_pad.h"
#include "player_fixture.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

// The player's controller is disabled, so that no step of its own replaces the contact flags the
// tests set by hand. The joystick's event is bound to the router's SetMovement, so its value
// reaches the player by the same way as a direct call. With a MaxRange of 100, a drag of 50 pixels
// counts as half.
constexpr std::string_view kInputScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Player", "tag": "Player", "components": [
     {"type": "BoxCollider", "size": [1, 2, 1]},
     {"type": "QuilloController", "enabled": false},
     {"type": "CharacterBehavior"}],
   "children": [{"name": "Model"}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize"}, {"type": "RectTransform"}],
   "children": [
     {"name": "PadArea", "components": [
        {"type": "RectTransform"},
        {"type": "QvTouchPad", "Pad": "./Pad", "Knob": "./Pad/Knob", "TargetCamera": "Camera"}],
      "children": [
        {"name": "Pad", "components": [{"type": "RectTransform", "anchoredPosition": [-300, -200]}],
         "children": [{"name": "Knob", "components": [{"type": "RectTransform"}]}]}]},
     {"name": "JumpButton", "components": [
        {"type": "RectTransform"}, {"type": "CanvasGroup"}, {"type": "QvTouchButton", "JumpAction": true}],
      "children": [{"name": "Pressed", "active": false, "components": [{"type": "RectTransform"}]}]},
     {"name": "Joystick", "components": [
        {"type": "RectTransform"},
        {"type": "QvTouchJoystick", "TargetCamera": "Camera", "FreeMode": true, "MaxRange": 100,
         "JoystickValue": [{"target": "Input", "component": "InputManager", "operation": "SetMovement",
                            "dynamic": true}]}],
      "children": [{"name": "Knob", "components": [{"type": "RectTransform"}]}]}]}]})";

class InputManagerTest : public test::PlayerFixture {
protected:
    // The scene is written before any test body runs, so Start and LoadScene find it by name.
    InputManagerTest() { WriteScene("Level_0", kInputScene); }

    // Must come first in a test that uses input, game or player. The player is handed to the game
    // manager before the frame runs, and the last check confirms that the router works with this
    // same player.
    void Begin() {
        Start("Level_0");
        input = InputManager::Instance();
        ASSERT_TRUE(input);
        game = GameManager::Instance();
        ASSERT_TRUE(game);
        player = PlayerObject().GetComponent<CharacterBehavior>();
        game->SetPlayer(player);
        player->Controller()->State().IsCollidingBelow = true;  // standing, as far as steering goes
        Frames(1);
        ASSERT_EQ(InputManager::Player(), player);
    }

    // The event is only queued here, so a test has to run a frame before it looks at the result.
    // The name must be one that KeyCodeOf knows, as its result is dereferenced directly.
    void Key(InputEvent::Kind kind, const char* name) {
        GetEngine().System<InputSystem>()->Push(InputEvent::Key(kind, *KeyCodeOf(name)));
    }

    /// A pointer event at a screen position.
    static PointerEvent At(Vec2 position, bool dragging = false) {
        // Pointer id 0 stands for a finger here; the mouse has its own id, PointerEvent::kMouse.
        PointerEvent event;
        event.pointerId = 0;
        event.position = position;
        event.dragging = dragging;
        return event;
    }

    /// Once dragged, the on-screen joystick raises zero in every frame.
    void IdleJoystick() {
        // Since the joystick is bound to SetMovement, its zeros arrive at the router beside
        // whatever the keys send.
        auto* stick = Object("Canvas/Joystick").GetComponent<QvTouchJoystick>();
        PointerEvent touch = At(Vec2(300, 300));
        stick->OnBeginDrag(touch);
        stick->OnEndDrag(touch);
    }

    // These point to objects owned by the scene and are null until Begin has run. Loading the
    // scene again would leave them pointing at the old objects.
    InputManager* input = nullptr;
    GameManager* game = nullptr;
    CharacterBehavior* player = nullptr;
};

TEST_F(InputManagerTest, AReleaseDuringPauseStillStopsTheWalk) {
    Begin();
    input->SetMovement(Vec2(1, 0));
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 1);
    game->Pause(false, false, false);
    ASSERT_TRUE(game->Paused());
    // Both parts differ from what is stored, 1 and 0, so a move that slipped through would show.
    // The zero vector that follows is taken as a release and passes in spite of the pause.
    input->SetMovement(Vec2(0.5f, 1));
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 1) << "a move during the pause is refused";
    input->SetMovement(Vec2(0));
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 0);
    EXPECT_FLOAT_EQ(player->VerticalMove(), 0);

    // ForbidInput refuses the release as well.
    game->UnPause(false, false, false);
    input->SetMovement(Vec2(1, 0));
    input->ForbidInput = true;
    input->SetMovement(Vec2(0));
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 1);
}

TEST_F(InputManagerTest, JumpIgnoresCanMoveButItsReleaseDoesNot) {
    Begin();
    player->Controller()->State().IsCollidingBelow = true;
    // With CanMove off the jump still starts, while the movement sent after it is not stored.
    game->CanMove = false;
    input->JumpPressedDown();
    EXPECT_TRUE(player->BehaviorState().Jumping);
    input->SetMovement(Vec2(1, 0));
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 0) << "moves need CanMove";
}

TEST_F(InputManagerTest, JumpButtonPressesByFingerButNotByAHoveringMouse) {
    Begin();
    player->Controller()->State().IsCollidingBelow = true;
    auto* button = Object("Canvas/JumpButton").GetComponent<QvTouchButton>();
    ASSERT_TRUE(button);
    // Entering is enough for a finger, which may slide onto the button without a press on it. A
    // mouse that merely passes over must neither press the button nor make the player jump.
    PointerEvent hover;
    hover.pointerId = PointerEvent::kMouse;
    button->OnPointerEnter(hover);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(player->BehaviorState().Jumping);

    PointerEvent finger = At(Vec2(10, 10));
    button->OnPointerEnter(finger);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(player->BehaviorState().Jumping);
    EXPECT_TRUE(Object("Canvas/JumpButton").FindChild("Pressed")->ActiveSelf()) << "the pressed look";
    // The button shows its state twice, through the Pressed child and through the group's alpha,
    // which is 0.5 while pressed and 1 after the finger leaves.
    EXPECT_FLOAT_EQ(Object("Canvas/JumpButton").GetComponent<CanvasGroup>()->Alpha, 0.5f);
    button->OnPointerExit(finger);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FLOAT_EQ(Object("Canvas/JumpButton").GetComponent<CanvasGroup>()->Alpha, 1);
}

TEST_F(InputManagerTest, AFallStoresNoSteering) {
    Begin();
    QuilloControllerState& state = player->Controller()->State();
    // Both flags are changed because Begin left the player standing, and a standing player would
    // accept the movement.
    state.IsCollidingBelow = false;
    state.IsFalling = true;
    input->SetMovement(Vec2(1, 1));
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 0);
    EXPECT_FLOAT_EQ(player->VerticalMove(), 0);
}

TEST_F(InputManagerTest, KeysWalkAndAnIdleJoystickDoesNotStopThem) {
    Begin();
    IdleJoystick();
    Key(InputEvent::Kind::KeyDown, "Right");
    Frames(1);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 1);
    // The joystick raises zero in these frames too. If each zero counted as a release, the walk
    // would end although the key is still down.
    Frames(3);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 1);
    Key(InputEvent::Kind::KeyUp, "Right");
    Frames(2);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 0) << "letting go stops the walk";

    // With the alternative keys, A turns the camera and walks nowhere.
    input->SwitchKeys = true;
    Key(InputEvent::Kind::KeyDown, "A");
    Frames(1);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 0);
    // The release of A and the press of Left are handled in the same frame, and the result must be
    // the walk to the left alone.
    Key(InputEvent::Kind::KeyUp, "A");
    Key(InputEvent::Kind::KeyDown, "Left");
    Frames(1);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), -1);
}

TEST_F(InputManagerTest, AKeyPressedWhileTheHubHoldsTheLevelWalksOnceInputReturns) {
    Begin();
    IdleJoystick();
    SceneObject& controls = Object("Canvas/Joystick");
    // As the office holds a level: paused without stopping time, the router and the controls off.
    auto hold = [&] {
        // The game is paused before the router and the joystick go off, and release undoes the
        // three steps in the same order.
        game->Pause(false, true, false);
        input->SetEnabled(false);
        controls.SetActive(false);
    };
    auto release = [&] {
        game->UnPause(false, true, false);
        input->SetEnabled(true);
        controls.SetActive(true);
    };
    hold();
    Frames(2);
    // The press arrives and passes while the router is disabled, so no new key-down event is left
    // when it returns. The walk has to come from the key still being held.
    Key(InputEvent::Kind::KeyDown, "Right");
    Frames(5);
    release();
    Frames(2);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 1) << "pressed during the hold, still held";
    Frames(3);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 1);

    hold();
    // This is the opposite case: the key goes up unseen by the router, which must not return to
    // the walk it knew before the hold.
    Key(InputEvent::Kind::KeyUp, "Right");
    Frames(3);
    release();
    Frames(2);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 0) << "let go during the hold";
}

TEST_F(InputManagerTest, APadWalksJumpsAndPausesThroughTheSameRoutes) {
    Begin();
    player->Controller()->State().IsCollidingBelow = true;
    auto* devices = GetEngine().System<InputSystem>();
    devices->Push(InputEvent::Pad(InputEvent::Kind::PadConnected, 1, "Test Pad"));
    // The stick's value is passed on as it is, so -0.8 gives a slower walk than the full -1 of a
    // key.
    devices->Push(InputEvent::AxisValue("LeftX", -0.8f));
    Frames(1);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), -0.8f);
    EXPECT_TRUE(input->IsJoyStick());

    devices->Push(InputEvent::Button(InputEvent::Kind::ButtonDown, "A"));
    Frames(1);
    EXPECT_TRUE(player->BehaviorState().Jumping);

    devices->Push(InputEvent::Button(InputEvent::Kind::ButtonDown, "Start"));
    Frames(1);
    EXPECT_TRUE(game->Paused());
    // The centred stick counts as a release, which gets through although Start has just paused the
    // game.
    devices->Push(InputEvent::AxisValue("LeftX", 0));
    Frames(1);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 0) << "the stick let go during the pause";
}

TEST_F(InputManagerTest, ControlSettingsAreAppliedAndWrittenAtStart) {
    Start("Level_0");
    // The fallback of -1 tells a missing entry from a stored 0, so these checks prove that the
    // values were written.
    EXPECT_EQ(Prefs().GetInt("MovementMode", -1), 0);
    EXPECT_EQ(Prefs().GetInt("RotationMethod", -1), 0);
    EXPECT_EQ(Prefs().GetInt("SwitchKeys", -1), 0);

    Prefs().SetInt("SwitchKeys", 1);
    // Settings are applied when the scene starts, so the changed value needs a reload. The
    // instance is fetched again afterwards, because the old router went with the old scene.
    GetEngine().Scenes().LoadScene("Level_0");
    Frames(2);
    EXPECT_TRUE(InputManager::Instance()->SwitchKeys);
}

TEST_F(InputManagerTest, PadDragStoresItsPlaceAlsoWhenThePointerUpComesFirst) {
    Begin();
    auto* pad = Object("Canvas/PadArea").GetComponent<QvTouchPad>();
    RectTransform* padRect = Object("Canvas/PadArea/Pad").GetComponent<RectTransform>();
    ASSERT_TRUE(pad && padRect);
    // The press has to land on the pad itself, so its place is read from the layout instead of
    // being written as a number.
    const Vec2 knob = padRect->CanvasPosition();
    PointerEvent down = At(knob);
    pad->OnPointerDown(down);
    Frames(31);  // past the long press
    ASSERT_TRUE(pad->IsDraggable());

    const Vec2 target(200, 300);  // left half of a 1280-wide screen
    PointerEvent drag = At(target, true);
    pad->OnBeginDrag(drag);
    pad->OnDrag(drag);
    // The pointer-up comes before the end of the drag, and the place must still be stored. If the
    // first call dropped the drag for good, nothing would be found under the key.
    pad->OnPointerUp(drag);
    pad->OnEndDrag(drag);
    EXPECT_FALSE(pad->IsDraggable());
    // The place is kept as JSON text and parsed back into an optional, which is empty when the
    // text can't be read.
    const std::optional<Vec3> stored = Vec3FromJsonText(Prefs().GetString(QvTouchPad::kPadPositionKey));
    ASSERT_TRUE(stored);
    EXPECT_FLOAT_EQ(stored->x, padRect->CanvasPosition().x);
    EXPECT_NEAR(padRect->CanvasPosition().x, target.x, 1e-3);

    // A drag that ends on the right half puts the pad back and stores that place.
    pad->OnPointerDown(down = At(padRect->CanvasPosition()));
    Frames(31);
    // At x = 1000 the drag ends beyond the middle of the screen at 640, so the pad must be back at
    // x = 200, where the first drag left it.
    PointerEvent away = At(Vec2(1000, 300), true);
    pad->OnEndDrag(away);
    EXPECT_NEAR(padRect->CanvasPosition().x, target.x, 1e-3);
}

TEST_F(InputManagerTest, AMalformedStoredPadPlaceKeepsTheDefault) {
    Start("Level_0");
    // The default is read before the broken text is stored and the scene reloaded. Afterwards the
    // pad is looked up anew, since the reload replaces the objects.
    const Vec2 defaultPlace = Object("Canvas/PadArea/Pad").GetComponent<RectTransform>()->CanvasPosition();
    Prefs().SetString(QvTouchPad::kPadPositionKey, "{\"x\": oops");
    GetEngine().Scenes().LoadScene("Level_0");
    Frames(2);
    EXPECT_EQ(Object("Canvas/PadArea/Pad").GetComponent<RectTransform>()->CanvasPosition(), defaultPlace);
}

TEST_F(InputManagerTest, JoystickValueIsTheShareOfItsRange) {
    Begin();
    auto* stick = Object("Canvas/Joystick").GetComponent<QvTouchJoystick>();
    ASSERT_TRUE(stick);
    PointerEvent start = At(Vec2(300, 300));
    stick->FreeMode = false;
    stick->OnBeginDrag(start);
    EXPECT_FALSE(stick->IsDraggable()) << "without free mode it never starts";
    stick->FreeMode = true;
    stick->OnBeginDrag(start);
    // The finger is 50 pixels left of the start, and -50 / 100 gives -0.5.
    PointerEvent half = At(Vec2(250, 300), true);
    stick->OnDrag(half);
    EXPECT_NEAR(stick->Value().x, -0.5f, 1e-5);
    EXPECT_FLOAT_EQ(stick->Value().y, 0);
    player->Controller()->State().IsCollidingBelow = true;
    Frames(1);
    EXPECT_NEAR(player->HorizontalMove(), -0.5f, 1e-5) << "the bound event walks the player";
    // The finger is 400 pixels above the start, four times the range, so the value is held at 1.
    PointerEvent far = At(Vec2(300, 700), true);
    stick->OnDrag(far);
    EXPECT_FLOAT_EQ(stick->Value().y, 1);
    stick->OnEndDrag(far);
    EXPECT_EQ(stick->Value(), Vec2(0));
    EXPECT_TRUE(stick->IsDraggable()) << "it stays draggable and raises zero from now on";
    // The zero reaches the player through the bound event, which needs a frame; the joystick's own
    // value is already zero when the drag ends.
    Frames(1);
    EXPECT_FLOAT_EQ(player->HorizontalMove(), 0);
}

}  // namespace
}  // namespace sl
