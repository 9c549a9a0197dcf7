/*
 * Changes the settings widgets as a user would and checks three places for each choice: the live
 * component, the stored preference and the widget after a reload. A widget's change event calls
 * its settings component, which passes the value to the camera's orbit, the input manager or the
 * GUI. The same widgets are placed in two scenes, one with a camera and an input manager and one
 * without, to show which choices are stored without those. The game manager's scene has to run
 * before either.
 */
#include <gtest/gtest.h>

#include "perspective/camera/touch_orbit.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "player/input_manager.h"
#include "support/game_fixture.h"
#include "ui/gui_manager.h"
#include "ui/joy_stick_toggle.h"
#include "ui/operation_settings.h"

namespace sl {
namespace {

// Loaded first by the fixture, since neither widget scene holds a game manager of its own.
constexpr std::string_view kGameScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]}]})";

// Pasted between raw strings: each use closes the literal before it and opens the next, and the
// compiler joins the neighbours into one JSON text.
#define SL_RECT R"({"type": "RectTransform"})"

// A GUI with its movement group and rotation buttons, the input manager, and the settings widgets.
constexpr std::string_view kWidgets = R"(
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "GUI", "components": [)" SL_RECT R"(, {"type": "GUIManager", "Joystick": "Canvas/GUI/Movement",
       "RotationBtns": "Canvas/GUI/Rotation"}], "children": [
      {"name": "Movement", "components": [)" SL_RECT R"(, {"type": "CanvasGroup"}], "children": [
        {"name": "Pad", "components": [)" SL_RECT R"(]},
        {"name": "Stick", "active": false, "components": [)" SL_RECT R"(]}]},
      {"name": "Rotation", "active": false, "components": [)" SL_RECT R"(]}]},
    {"name": "OrbitSpeed", "components": [)" SL_RECT
                                      R"(, {"type": "Image"}, {"type": "Slider", "minValue": 30,
       "maxValue": 240, "value": 120, "onValueChanged": [{"target": "Canvas/OrbitSpeed",
       "component": "OperationSettings", "operation": "AdjustOrbitSpeed", "dynamic": true}]},
       {"type": "OperationSettings"}]},
    {"name": "SwitchKeys", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Toggle",
       "onValueChanged": [{"target": "Canvas/SwitchKeys", "component": "OperationSettings",
       "operation": "ToggleSwitchKeys", "dynamic": true}]}, {"type": "OperationSettings"}]},
    {"name": "Movement", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Toggle",
       "onValueChanged": [{"target": "Canvas/Movement", "component": "JoyStickToggle",
       "operation": "ToggleJoyStick", "dynamic": true}]},
       {"type": "JoyStickToggle", "Pad": "./PadPreview", "JoyStick": "./StickPreview"}], "children": [
      {"name": "PadPreview", "components": [)" SL_RECT R"(]},
      {"name": "StickPreview", "active": false, "components": [)" SL_RECT R"(]}]},
    {"name": "Rotate", "components": [)" SL_RECT R"(, {"type": "Image"}, {"type": "Toggle",
       "onValueChanged": [{"target": "Canvas/Rotate", "component": "RotationMethodToggle",
       "operation": "ToggleRotationMethod", "dynamic": true}]}, {"type": "RotationMethodToggle"}]}]})";

#undef SL_RECT

// Writes its scenes before the first Start, then runs the game scene, so that a test begins by
// choosing Controls or Bare.
class ControlSettingsTest : public test::GameFixture {
protected:
    ControlSettingsTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        WriteScene("Game", kGameScene);
        // The orbit starts at 90 and the slider at 120, so a test value such as 200 cannot be
        // mistaken for either scene default.
        WriteScene("Controls", std::string(R"({"version": 1, "objects": [
          {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"},
             {"type": "TouchOrbit", "RotationDamping": 90}]},
          {"name": "Input", "components": [{"type": "InputManager"}]},)") +
                                   std::string(kWidgets) + "]}");
        // The same widgets with no camera and no input manager behind them.
        WriteScene("Bare", std::string(R"({"version": 1, "objects": [)") + std::string(kWidgets) + "]}");
        Start("Game");
        Frames(3);
    }

    Slider& OrbitSlider() { return *Object("Canvas/OrbitSpeed").GetComponent<Slider>(); }
    // Canvas has a child Movement with the toggle, and GUI has another Movement holding the pad
    // and stick; the plain name means the first.
    Toggle& Widget(std::string_view name) {
        return *Object("Canvas").FindChild(name)->GetComponent<Toggle>();
    }
    // Starts from Canvas, which is active, because Object finds active objects only and the paths
    // asked for may be hidden.
    bool Shown(std::string_view path) { return Object("Canvas").FindChild(path)->ActiveSelf(); }
    // Needs a main camera, so it serves the Controls scene and not Bare.
    TouchOrbit& Orbit() { return *Camera::Main()->GetComponent<TouchOrbit>(); }
};

TEST_F(ControlSettingsTest, OrbitSpeedAppliesAtOnceAndReachesTheNextScene) {
    Start("Controls");
    Frames(2);
    // Setting the value raises the slider's change event, which hands 200 to AdjustOrbitSpeed; 200
    // lies inside the slider's range of 30 to 240.
    OrbitSlider().SetValue(200);
    EXPECT_EQ(Orbit().RotationDamping, 200);
    EXPECT_EQ(Prefs().GetFloat("OrbitSpeed"), 200);

    // Loading again builds the objects anew from the scene text, with 90 and 120, so a 200 here
    // can come only from the preference.
    Start("Controls");
    Frames(2);
    EXPECT_EQ(OrbitSlider().Value(), 200) << "the slider shows the stored speed";
    EXPECT_EQ(Orbit().RotationDamping, 200) << "and the orbit starts with it";
}

TEST_F(ControlSettingsTest, WithoutCameraOrInputManagerOnlyTheKeySwapIsStored) {
    Start("Bare");
    Frames(2);
    // With no orbit to adjust, the speed is not stored either.
    OrbitSlider().SetValue(60);
    EXPECT_FALSE(Prefs().HasKey("OrbitSpeed")) << "no main camera";
    // The key swap is stored by the widget itself, so it needs no input manager.
    Widget("SwitchKeys").SetIsOn(true);
    EXPECT_EQ(Prefs().GetInt("SwitchKeys"), 1);
    Widget("Movement").SetIsOn(true);
    EXPECT_TRUE(Shown("Movement/StickPreview"));
    EXPECT_FALSE(Prefs().HasKey("MovementMode")) << "the input manager stores it";

    // The choice made in Bare is picked up by the toggle and by the input manager of a scene
    // loaded later.
    Start("Controls");
    Frames(2);
    EXPECT_TRUE(Widget("SwitchKeys").IsOn());
    ASSERT_TRUE(InputManager::Instance());
    EXPECT_TRUE(InputManager::Instance()->SwitchKeys);
    Widget("SwitchKeys").SetIsOn(false);
    EXPECT_FALSE(InputManager::Instance()->SwitchKeys);
    EXPECT_EQ(Prefs().GetInt("SwitchKeys"), 0);
}

TEST_F(ControlSettingsTest, MovementAndRotationChoicesSwitchTheGuiAndSurviveAReload) {
    Start("Controls");
    Frames(2);
    // One toggle changes both its own preview pictures and the real movement group in the GUI.
    Widget("Movement").SetIsOn(true);
    EXPECT_TRUE(Shown("Movement/StickPreview"));
    EXPECT_FALSE(Shown("Movement/PadPreview"));
    EXPECT_EQ(Prefs().GetInt("MovementMode"), 1);
    EXPECT_TRUE(Shown("GUI/Movement/Stick"));
    EXPECT_FALSE(Shown("GUI/Movement/Pad"));
    Widget("Rotate").SetIsOn(true);
    EXPECT_EQ(Prefs().GetInt("RotationMethod"), 1);
    EXPECT_TRUE(Shown("GUI/Rotation"));

    // The scene text has the pad shown and the stick and rotation buttons hidden, so the opposite
    // state after loading comes from the stored choices.
    Start("Controls");
    Frames(2);
    EXPECT_TRUE(Widget("Movement").IsOn());
    EXPECT_TRUE(Widget("Rotate").IsOn());
    EXPECT_TRUE(Shown("GUI/Movement/Stick"));
    // Switching back stores 0 rather than removing the key, and the GUI follows at once.
    Widget("Movement").SetIsOn(false);
    Widget("Rotate").SetIsOn(false);
    EXPECT_TRUE(Shown("GUI/Movement/Pad"));
    EXPECT_FALSE(Shown("GUI/Rotation"));
    EXPECT_EQ(Prefs().GetInt("MovementMode"), 0);
    EXPECT_EQ(Prefs().GetInt("RotationMethod"), 0);
}

}  // namespace
}  // namespace sl
