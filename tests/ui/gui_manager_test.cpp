/*
 * Exercises the GUI manager in a small hand-written HUD and then in the shipped level template.
 * The small scene covers pause focus, the fader, the points text, the movement group and the
 * mobile controls. The template test checks that the references the game relies on are wired and
 * that the title's animation clips exist. Each test first loads the game manager's scene and then
 * its GUI scene, and reads the manager through its Instance.
 */
#include "ui/gui_manager.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "online/forbid_manager.h"
#include "platform/animation/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/event_system.h"
#include "player/input_manager.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// Holds the game manager alone; Gui() runs it before the HUD, which has none.
constexpr std::string_view kGameScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]}]})";

// Anchors from 0 to 1 with no size difference make each element fill its parent.
#define SL_RECT R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})"

// The manager's fields are paths into this same tree, so renaming an object means changing its
// path too. The joystick group's order matters: the pad is child 0 and the stick child 1. The
// fader starts as opaque black.
constexpr std::string_view kHudScene = R"({"version": 1, "objects": [
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "GUI", "components": [)" SL_RECT R"(, {"type": "GUIManager",
        "HUD": "Canvas/GUI/HUD", "PauseScreen": "Canvas/GUI/Pause", "PointsText": "Canvas/GUI/HUD/Points",
        "Fader": "Canvas/GUI/Fader", "Joystick": "Canvas/GUI/Joystick", "Buttons": "Canvas/GUI/Buttons",
        "SystemSettings": "Canvas/GUI/Settings", "GUIEventSystem": "Events"}], "children": [
      {"name": "HUD", "components": [)" SL_RECT R"(], "children": [
        {"name": "Points", "components": [)" SL_RECT R"(, {"type": "Text"}]}]},
      {"name": "A", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}]},
      {"name": "B", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Pause", "active": false, "components": [)" SL_RECT R"(]},
      {"name": "Joystick", "components": [)" SL_RECT R"(, {"type": "CanvasGroup"}], "children": [
        {"name": "Pad", "components": [)" SL_RECT R"(]}, {"name": "Stick", "components": [)" SL_RECT R"(]}]},
      {"name": "Buttons", "components": [)" SL_RECT R"(, {"type": "CanvasGroup"}]},
      {"name": "Settings", "components": [)" SL_RECT R"(], "children": [
        {"name": "NonAdault", "components": [)" SL_RECT R"(]}]},
      {"name": "Fader", "components": [)" SL_RECT R"(, {"type": "Image", "color": "#000000FF"}]}]}]}]})";

#undef SL_RECT

class GUIManagerTest : public test::GameFixture {
protected:
    GUIManagerTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        WriteScene("Game", kGameScene);
        WriteScene("Hud", kHudScene);
    }

    // Loads both scenes, so a test calls it once, at its start; references taken before another
    // call would point into an unloaded scene. It throws because ASSERT_TRUE cannot be used in a
    // function that returns a value.
    GUIManager& Gui() {
        Start("Game");
        Frames(3);
        Start("Hud");
        GUIManager* gui = GUIManager::Instance();
        if (!gui) throw std::runtime_error("no GUI manager");
        return *gui;
    }
    EventSystem& Events() { return *Object("Events").GetComponent<EventSystem>(); }
    float Alpha(const Ref<CanvasGroup>& group) { return group->Alpha; }
};

TEST_F(GUIManagerTest, PauseGivesTheFocusBackUnlessItsElementIsGone) {
    GUIManager& gui = Gui();
    SceneObject& a = Object("Canvas/GUI/A");
    SceneObject& b = Object("Canvas/GUI/B");
    // Pausing remembers the element selected at that moment, so the selection has to come first.
    Events().SetSelected(&a);
    gui.SetPause(true);
    EXPECT_TRUE(Object("Canvas/GUI/Pause").ActiveSelf());
    Events().SetSelected(&b);  // the pause screen takes the focus
    gui.SetPause(false);
    EXPECT_FALSE(gui.PauseScreen->ActiveSelf());
    EXPECT_EQ(Events().Selected(), &a);

    gui.SetPause(true);
    Events().SetSelected(&b);
    // A is remembered by the second pause and destroyed while it lasts; the frame lets the
    // destruction take effect before the pause ends.
    GetEngine().Destroy(a);
    Frames(1);
    gui.SetPause(false);
    EXPECT_EQ(Events().Selected(), &b) << "a destroyed element cannot take the focus back";
}

TEST_F(GUIManagerTest, FaderFadesOutAndHidesFadesInAndHoldsWhenTheGuiGoes) {
    GUIManager& gui = Gui();
    UiImage& fader = *gui.Fader;
    // At 30 frames a second, 8 frames are 0.27 of the 0.5 seconds, about halfway. The wide bounds
    // leave the curve of the fade open. The next 12 frames bring it to 0.67 seconds, past the end.
    gui.FaderOn(false, 0.5f);
    Frames(8);
    const float midway = fader.GetColor().a;
    EXPECT_GT(midway, 0.05f);
    EXPECT_LT(midway, 0.95f);
    Frames(12);
    EXPECT_FALSE(fader.Object().ActiveSelf()) << "a fade to clear ends with the fader hidden";
    EXPECT_LT(fader.GetColor().a, 0.01f);

    // Fading in has to bring back the object that the last fade hid; the red check shows the
    // colour is still black.
    gui.FaderOn(true, 0.5f);
    Frames(20);
    EXPECT_TRUE(fader.Object().ActiveSelf());
    EXPECT_FLOAT_EQ(fader.GetColor().a, 1.0f);
    EXPECT_EQ(fader.GetColor().r, 0.0f);

    // After 10 frames a third of this one-second fade is done. The 40 frames after the GUI goes
    // inactive would be enough to finish it, so an unchanged alpha means the fade stopped.
    gui.FaderOn(false, 1.0f);
    Frames(10);
    const float held = fader.GetColor().a;
    gui.Object().SetActive(false);
    Frames(40);
    EXPECT_FLOAT_EQ(fader.GetColor().a, held) << "the fade belongs to the GUI's object";
    // Rules out a fade that had already ended, for which an unchanged alpha would prove nothing.
    EXPECT_GT(held, 0.05f);
}

TEST_F(GUIManagerTest, PointsShowWithAnX) {
    GUIManager& gui = Gui();
    GameManager& game = *GameManager::Instance();
    game.SetPoints(0);
    // The text is written by this call, so it follows each change of the points.
    gui.RefreshPoints();
    EXPECT_EQ(gui.PointsText->GetText(), "x0");
    game.SetPoints(12);
    gui.RefreshPoints();
    EXPECT_EQ(gui.PointsText->GetText(), "x12");
}

TEST_F(GUIManagerTest, MovementModeShowsOnlyItsChild) {
    GUIManager& gui = Gui();
    SceneObject& group = gui.Joystick->Object();
    // True picks the stick, child 1, and false the pad, child 0.
    gui.SetMovementMode(true);
    EXPECT_FALSE(group.Child(0).ActiveSelf());
    EXPECT_TRUE(group.Child(1).ActiveSelf());
    gui.SetMovementMode(false);
    EXPECT_TRUE(group.Child(0).ActiveSelf());
    EXPECT_FALSE(group.Child(1).ActiveSelf());

    // A group with a single child is left alone when the joystick is chosen.
    GetEngine().Destroy(group.Child(1));
    // The destroyed child has to be gone from the group before the mode is set, so that it really
    // has a single child.
    Frames(1);
    // Hidden beforehand, so that the check would notice the call turning it on.
    group.Child(0).SetActive(false);
    gui.SetMovementMode(true);
    EXPECT_FALSE(group.Child(0).ActiveSelf());
}

TEST_F(GUIManagerTest, MobileControlsSwitchAlphaAndSettings) {
    GUIManager& gui = Gui();
    GameManager& game = *GameManager::Instance();
    // Looked up while it is still active, since Object cannot find it once it is hidden. The
    // spelling has to match the scene's.
    SceneObject& nonAdult = Object("Canvas/GUI/Settings/NonAdault");
    // Off means both an alpha of 0 and an inactive object for the two groups, and the settings
    // button goes with them.
    gui.SetMobileControlsActive(false);
    EXPECT_FALSE(gui.Joystick->Object().ActiveSelf());
    EXPECT_FALSE(gui.Buttons->Object().ActiveSelf());
    EXPECT_EQ(Alpha(gui.Joystick), 0.0f);
    EXPECT_EQ(Alpha(gui.Buttons), 0.0f);
    EXPECT_FALSE(gui.SystemSettings->ActiveSelf());

    gui.SetMobileControlsActive(true);
    EXPECT_TRUE(gui.Joystick->Object().ActiveSelf());
    EXPECT_EQ(Alpha(gui.Joystick), 1.0f);
    EXPECT_EQ(Alpha(gui.Buttons), 1.0f);
    EXPECT_TRUE(gui.SystemSettings->ActiveSelf());
    EXPECT_FALSE(nonAdult.ActiveSelf()) << "only the approval edition shows it";

    // The flag alone is not enough: the element needs the flag and a limiter together.
    game.IsBanhao = true;
    gui.SetMobileControlsActive(true);
    EXPECT_FALSE(nonAdult.ActiveSelf()) << "and only while the play-time limiter exists";
    SceneObject& limiter =
        GetEngine().Scenes().ActiveScene()->AddRoot(std::make_unique<SceneObject>("Limiter"));
    // No frame runs before the next call, so the limiter has to count from the moment it is added.
    limiter.AddComponent<ForbidManager>();
    gui.SetMobileControlsActive(true);
    EXPECT_TRUE(nonAdult.ActiveSelf());
}

TEST_F(GUIManagerTest, LevelTemplateWiresEveryPartTheGameDrives) {
    // The template places others (the restart and restore panels) and a picture.
    for (const char* file : {"Templates", "Textures", "Animations", "Audio/Sfx"}) UseShipped(file);
    // The template is placed without any overrides, so what the manager finds wired below comes
    // from the template itself.
    WriteScene("Templated", R"({"version": 1, "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "LevelGUI", "template": "LevelGUI"}]})");
    Start("Game");
    Frames(3);
    Start("Templated");
    GUIManager* gui = GUIManager::Instance();
    ASSERT_TRUE(gui);
    // Each reference is reduced to whether it is set; a part renamed or removed in the template
    // would show up here as false.
    for (bool set : {bool(gui->HUD), bool(gui->PauseScreen), bool(gui->Fader), bool(gui->StartLogo),
                     bool(gui->StartMenu), bool(gui->Joystick), bool(gui->Buttons), bool(gui->RotationBtns),
                     bool(gui->PointsText), bool(gui->LevelText), bool(gui->GUIEventSystem),
                     bool(gui->SystemSettings), bool(gui->DialoguePanel), bool(gui->TimeSplash)})
        EXPECT_TRUE(set);
    EXPECT_TRUE(gui->PauseGameClip && gui->ResumeGameClip);
    // Without the named clips on Title0 only the first title phrase is ever shown.
    const StartMenu& menu = *gui->StartMenu;
    // A missing title gives null here, so the assertion below stops the test before the clips are
    // looked up.
    Animation* reveal = menu.Title0 ? menu.Title0->GetComponent<Animation>() : nullptr;
    ASSERT_TRUE(reveal);
    // Names and delays are parallel lists, entry by entry, so their lengths must agree.
    EXPECT_EQ(menu.Title0ActivatesAnimation.size(), menu.Title0ActivatesDelay.size());
    for (const std::string& clip : menu.Title0ActivatesAnimation) {
        // A clip passes if the title's animation knows it by name and it has a length; an empty
        // clip fails as a missing one does.
        const AnimationState* state = reveal->State(clip);
        EXPECT_TRUE(state && state->Length() > 0) << clip;
    }
    EXPECT_EQ(gui->PointsText->GetText(), "x0");
    gui->SetMovementMode(true);
    // The template has to keep the child order too, with the stick as child 1.
    EXPECT_TRUE(gui->Joystick->Object().Child(1).ActiveSelf());
    EXPECT_TRUE(GetEngine().FindWithTag("InventoryUIPanel"));
    EXPECT_TRUE(InputManager::Instance()) << "the on-screen controls' input manager comes with the GUI";
}

}  // namespace
}  // namespace sl
