/*
 * Checks the panel fade, the image fade and the tap that hides the canvas, all in one scene loaded
 * by the fixture. The fades are judged by their end state: exact alpha, whether the object is
 * still active, and for the panel a clock below zero, which means idle. Taps go in as touch events
 * at window positions, so they pass through input and the camera before they reach the box.
 */
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "support/game_fixture.h"
#include "ui/ui_image_fade.h"
#include "ui/ui_panel_fade.h"

namespace sl {
namespace {

// Joined with the raw strings of the scene below at compile time, and undefined right after it.
#define SL_RECT R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})"

// The camera sits at z -10 and the box at the origin, so the screen centre is over the box, with
// the player behind it at z 30. Panel, Overlay and Curtain start inactive, so no fade runs until a
// test switches it on. The image path "." names the fade's own object.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_2", "components": [{"type": "LevelManager", "IntroFadeDuration": 0, "PlayerCharacter": "Player"}]},
  {"name": "Player", "tag": "Player", "position": [0, 0, 30], "components": [
    {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.8, 1.8, 0.8]},
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "QuilloController", "enabled": false}, {"type": "CharacterBehavior", "enabled": false}]},
  {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Box", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "ShowHideUI", "duration": 1}]},
  {"name": "Canvas", "tag": "MainUICanvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "active": false, "components": [)" SL_RECT
                                    R"(, {"type": "CanvasGroup"}, {"type": "UIPanelFade"}]},
    {"name": "Overlay", "active": false, "components": [)" SL_RECT
                                    R"(, {"type": "Image", "color": "#FFFFFFFF"},
        {"type": "UIImageFade", "image": ".", "TargetColor": "#336699FF", "FadeIn": false, "FadeDuration": 1,
         "DeactivateWhenFinished": false}]},
    {"name": "Curtain", "active": false, "components": [)" SL_RECT
                                    R"(, {"type": "Image", "color": "#00000000"},
        {"type": "UIImageFade", "image": ".", "FadeDuration": 1}]}]}]})";

#undef SL_RECT

// Loads the scene in the constructor, so each test begins with two frames already run.
class UiFadesTest : public test::GameFixture {
protected:
    UiFadesTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        WriteScene("Level_2", kScene);
        Start("Level_2");
        Frames(2);
    }
    // Also finds inactive objects, which the fade tests rely on. It throws on a wrong path instead
    // of giving back a null reference.
    SceneObject& Find(std::string_view path) {
        SceneObject* object = GetEngine().Scenes().ActiveScene()->FindPath(path);
        if (!object) throw std::runtime_error("no such object");
        return *object;
    }
    float Alpha() { return Find("Canvas/Panel").GetComponent<CanvasGroup>()->Alpha; }
    // Finger 0 goes down for one frame and up for the next, so a tap costs two frames.
    void Tap(Vec2 window) {
        auto* input = GetEngine().System<InputSystem>();
        input->Push(InputEvent::Finger(InputEvent::Kind::TouchDown, 0, window));
        Frames(1);
        input->Push(InputEvent::Finger(InputEvent::Kind::TouchUp, 0, window));
        Frames(1);
    }
    bool CanvasShown() { return Find("Canvas").ActiveSelf(); }
};

// Steps of 0.3 s never land on 2 s: the seventh reaches 2.1 s. The fade must still end at exactly
// 1 or 0 and not stop short or run past.
TEST_F(UiFadesTest, PanelFadeOutEndsClearAndHiddenEvenWhenFramesOvershootTheClock) {
    SceneObject& panel = Find("Canvas/Panel");
    UIPanelFade& fade = *panel.GetComponent<UIPanelFade>();
    // Never woken: fading in still finds the group and shows the panel.
    fade.FadeIn();
    EXPECT_TRUE(panel.ActiveSelf());
    Frames(8, 0.3);  // 2 s in steps that do not divide it
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_LT(fade.Clock(), 0);

    // The first 0.3 s of a fade out leaves the panel fully opaque. Eight more steps bring the
    // total to 2.7 s, by which time it must be clear, hidden and idle.
    fade.FadeOut();
    Frames(1, 0.3);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    Frames(8, 0.3);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_LT(fade.Clock(), 0);
}

// Switching the component off in the middle must reset the panel at once, with no further frame.
TEST_F(UiFadesTest, PanelDisabledMidFadeIsClearAndIdle) {
    SceneObject& panel = Find("Canvas/Panel");
    UIPanelFade& fade = *panel.GetComponent<UIPanelFade>();
    fade.FadeIn();
    Frames(15);
    // Proves that the fade had begun; otherwise the zero below could just be the starting value.
    ASSERT_GT(Alpha(), 0.1f);
    fade.SetEnabled(false);
    EXPECT_FLOAT_EQ(Alpha(), 0);
    EXPECT_LT(fade.Clock(), 0);
}

// Overlay fades out and Curtain fades in, which covers both ways an image can end.
TEST_F(UiFadesTest, ImageFadeTakesTheTargetColourAndHidesAClearImage) {
    SceneObject& overlay = Find("Canvas/Overlay");
    overlay.SetActive(true);
    Frames(45);
    const Color faded = overlay.GetComponent<UiImage>()->GetColor();
    // The blue part of #336699 is 0x99, or 153 / 255 = 0.6. The colour comes from the target, but
    // alpha ends at 0 although the target's own alpha is FF, because FadeIn is false.
    EXPECT_NEAR(faded.b, 0.6f, 0.01f);
    EXPECT_FLOAT_EQ(faded.a, 0);
    EXPECT_FALSE(overlay.ActiveSelf());  // clear, though it was not asked to hide

    SceneObject& curtain = Find("Canvas/Curtain");
    curtain.SetActive(true);
    // Long enough for the one-second fade but not for the wait after it, so the curtain is opaque
    // and still active here.
    Frames(36);
    EXPECT_FLOAT_EQ(curtain.GetComponent<UiImage>()->GetColor().a, 1);
    EXPECT_TRUE(curtain.ActiveSelf());
    Frames(15);  // the extra half second
    EXPECT_FALSE(curtain.ActiveSelf());
}

TEST_F(UiFadesTest, TapOnTheBoxHidesTheCanvasForItsDurationUnlessPaused) {
    const Vec2 centre(float(Screen::Width()) / 2, float(Screen::Height()) / 2);
    // A tap in the window's corner misses the box, which shows that the tap must hit it and not
    // just land anywhere.
    Tap({2, 2});
    EXPECT_TRUE(CanvasShown());
    Tap(centre);
    EXPECT_FALSE(CanvasShown());
    // Fifteen frames are half a second, so 31 run just past the box's duration of 1 s.
    Frames(31);
    EXPECT_TRUE(CanvasShown());

    GameManager& game = *GameManager::Instance();
    game.InLevelRunning = true;
    game.Pause(false, false, false);
    ASSERT_TRUE(game.Paused());
    // The same tap hid the canvas a moment ago, so the pause is the only reason for it to stay
    // now.
    Tap(centre);
    EXPECT_TRUE(CanvasShown());
}

}  // namespace
}  // namespace sl
