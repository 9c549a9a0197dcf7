/*
 * Runs the rendering settings against small JSON scenes and checks what reaches the light, the
 * camera effects, the detail groups and the stored preferences. The fixture starts a game scene
 * first and the render scene later, so a test can store choices in between and see them win at
 * start. Changes then arrive through the toggles' events or by direct calls on the settings. Two
 * tests stand apart: one feeds made-up device modes to the resolution picker without a scene, the
 * other starts a scene with almost nothing in it.
 */
#include "ui/rendering_settings.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "platform/render/effects/bloom.h"
#include "platform/render/effects/edge_detection.h"
#include "platform/render/effects/sun_shafts.h"
#include "platform/render/effects/tonemapping.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/toggle.h"
#include "support/game_fixture.h"
#include "world/level_materials_mgr.h"

namespace sl {
namespace {

// Started ahead of the scene under test, because the game manager made here is still used after
// that scene has replaced this one.
constexpr std::string_view kGameScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]}]})";

/// A toggle under "Canvas" whose change calls `operation` of `type` on `target`; `more` follows
/// the toggle in the component list.
std::string ToggleObject(std::string_view name, std::string_view toggleFields, std::string_view target,
                         std::string_view type, std::string_view operation, std::string_view more = "") {
    // Doubled braces come out of fmt as single ones. `more` lands right after the toggle's closing
    // brace, so a non-empty value has to bring its own leading comma.
    return fmt::format(R"({{"name": "{}", "components": [{{"type": "RectTransform"}}, {{"type": "Image"}},
        {{"type": "Toggle", {}, "onValueChanged": [{{"target": "{}", "component": "{}",
        "operation": "{}", "dynamic": true}}]}}{}]}})",
                       name, toggleFields, target, type, operation, more);
}
// The shared group makes the detail toggles exclusive, and their events go to the settings object
// itself.
std::string DetailToggle(std::string_view name, std::string_view operation) {
    return ToggleObject(name, R"("group": "Canvas/Detail")", "Settings", "RenderingSettings", operation);
}
// The event's target is the switch's own object: for "Shadow" it is "Canvas/Shadow", where `more`
// adds the component that receives the call. Name and path must therefore agree.
std::string Switch(std::string_view name, bool on, std::string_view type, std::string_view operation) {
    return ToggleObject(name, on ? R"("isOn": true)" : R"("isOn": false)", fmt::format("Canvas/{}", name),
                        type, operation, fmt::format(R"(, {{"type": "{}"}})", type));
}

// The level's camera with the four effects (grading off in the scene), its light, the vignette
// overlay, two detail groups with their toggles, and switches named after their keys.
std::string RenderScene() {
    // The literal stops inside the canvas's child list, after a comma, so the toggles can be
    // appended as further children. The closing "]}]}" ends that list, the canvas, the object list
    // and the document, in that order.
    return std::string(R"({"version": 1, "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "Bloom"},
     {"type": "Tonemapping", "enabled": false}, {"type": "EdgeDetection"}, {"type": "SunShafts", "enabled": false}]},
  {"name": "Sun", "tag": "GlobalLight", "components": [{"type": "Light", "shadows": "Hard"}]},
  {"name": "Details", "children": [{"name": "Near"}, {"name": "Far"}]},
  {"name": "Settings", "components": [{"type": "RenderingSettings", "SceneDetails": "Details",
     "SceneDetailToggles": ["Canvas/Low", "Canvas/Medium", "Canvas/High"]}, {"type": "LevelMaterialsMgr"}]},
  {"name": "Canvas", "tag": "MainUICanvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Vignette", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Detail", "components": [{"type": "ToggleGroup"}]},)") +
           DetailToggle("Low", "ToggleDetailLow") + "," + DetailToggle("Medium", "ToggleDetailMedium") + "," +
           DetailToggle("High", "ToggleDetailHigh") + "," +
           Switch("Shadow", true, "RenderingSettingsSwitch", "ToggleShadow") + "," +
           Switch("Bloom", true, "PostProcessSwitch", "ToggleBloom") + "," +
           Switch("ColorGrading", true, "PostProcessSwitch", "ToggleColorGrading") + "," +
           Switch("SunShaft", false, "PostProcessSwitch", "ToggleSunShaft") + "]}]}";
}

// Leaves the render scene written but not started, which gives a test room to prepare the
// preferences.
class RenderingSettingsTest : public test::GameFixture {
protected:
    RenderingSettingsTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        // Both scenes are written before the first start, since `Start` finds them by name.
        WriteScene("Game", kGameScene);
        WriteScene("Render", RenderScene());
        Start("Game");
        Frames(3);
    }

    // Starts the render scene, so stored choices must be in place before this call. It throws
    // where a test would use ASSERT, because gtest's fatal assertions need a function returning
    // void and this one returns a reference.
    RenderingSettings& Settings() {
        Start("Render");
        Frames(2);
        RenderingSettings* settings = RenderingSettings::Instance();
        if (!settings || !settings->HasStarted()) throw std::runtime_error("no rendering settings");
        return *settings;
    }
    // Looks the effect up afresh on the current main camera and dereferences it unchecked, so the
    // effect must exist: it can't be used for sun shafts once a test has destroyed them.
    template <class Effect>
    Effect& On() {
        return *Camera::Main()->GetComponent<Effect>();
    }
    Toggle& Widget(std::string_view name) {
        return *Object("Canvas").FindChild(name)->GetComponent<Toggle>();
    }
    Light& Sun() { return *Object("Sun").GetComponent<Light>(); }
    // Gives -1 for a missing key, which tells "not stored" apart from a stored 0. That works
    // because the choices checked here are 0 or more.
    int Stored(std::string_view key) { return Prefs().HasKey(key) ? Prefs().GetInt(key) : -1; }
};

TEST(SupportedResolutions, PicksSixteenByNineOrTheLargestSuchAreaInside) {
    // Height over width, 0.5625 for 16:9, so 2048 wide gives 2048 * 0.5625 = 1152 high.
    const float ratio = 1080.0f / 1920.0f;
    struct Case {
        std::vector<Resolution> device;
        Resolution chosen;
    };
    // A device wider than 16:9 is limited by its height: 1080 / 0.5625 = 1920. A square 1080 gives
    // 1072 x 603, which is 67 whole steps of 16 x 9, as 1080 / 16 is 67.5.
    const Case cases[] = {
        {{{1920, 1080, 0}}, {1920, 1080, 0}},
        {{{2340, 1080, 0}}, {1920, 1080, 0}},
        {{{2048, 1536, 0}}, {2048, 1152, 0}},
        {{{1080, 1080, 0}}, {1072, 603, 0}},
        // Walked from the last mode, each size once: the last exact match comes first.
        {{{1280, 720, 0}, {1024, 768, 0}, {1920, 1080, 0}, {1920, 1080, 60}}, {1920, 1080, 0}},
    };
    // The first entry of the result is the preferred one. The assertion before it keeps `front()`
    // off an empty vector.
    for (const Case& c : cases) {
        std::vector<Resolution> found = RenderingSettings::SupportedResolutions(c.device, ratio);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front(), c.chosen) << c.device.front().width << "x" << c.device.front().height;
    }
    // The repeated 1280 x 720 counts once, so three modes leave two sizes.
    EXPECT_EQ(
        RenderingSettings::SupportedResolutions({{1280, 720, 0}, {1920, 1080, 0}, {1280, 720, 0}}, ratio)
            .size(),
        2u);
    EXPECT_TRUE(RenderingSettings::SupportedResolutions({}, ratio).empty());
}

TEST_F(RenderingSettingsTest, FirstRunAppliesTheSceneChoicesAndStoresThem) {
    RenderingSettings& settings = Settings();
    // The scene's light says Hard, so Soft can only come from the settings having applied the
    // shadow choice.
    EXPECT_EQ(Sun().shadows, LightShadows::Soft);
    EXPECT_EQ(Stored("Shadow"), 1);
    EXPECT_TRUE(On<Bloom>().Enabled());
    EXPECT_EQ(On<Bloom>().lutContribute, 1.0f)
        << "grading on while bloom is on goes through the bloom's table";
    EXPECT_FALSE(On<Tonemapping>().Enabled()) << "the separate grading keeps its scene state";
    EXPECT_TRUE(On<EdgeDetection>().Enabled());
    EXPECT_EQ(Stored("ColorGrading"), 1);
    // No level runs yet: the vignette choice is neither applied nor stored.
    EXPECT_EQ(Stored("Vignette"), -1);
    EXPECT_TRUE(Object("Canvas/Vignette").ActiveSelf());
    // Detail: all groups shown, stored as their count, and the third toggle stands for it.
    EXPECT_EQ(Stored("Detail"), 2);
    EXPECT_TRUE(Object("Details/Far").ActiveSelf());
    EXPECT_TRUE(Widget("High").IsOn());
    EXPECT_FALSE(Widget("Low").IsOn());
    EXPECT_EQ(settings.ResolutionSupported.front(), (Resolution{1280, 720, 0}));
    // Stops the test here if nothing is pending, since the next line dereferences the request.
    ASSERT_TRUE(Screen::PendingResolution());
    EXPECT_FALSE(Screen::PendingResolution()->fullScreen) << "a windowed game stays in its window";
}

TEST_F(RenderingSettingsTest, StoredChoicesWinOverTheSceneAndShowOnTheSwitches) {
    // Stored before the render scene starts, so its components find them on waking. The first
    // entry names `std::pair` so that the bare braces after it take the same type.
    for (auto [key, value] :
         {std::pair{"Shadow", 0}, {"Bloom", 0}, {"ColorGrading", 1}, {"Detail", 1}, {"SunShaft", 1}})
        Prefs().SetInt(key, value);
    Settings();
    EXPECT_EQ(Sun().shadows, LightShadows::None);
    EXPECT_FALSE(On<Bloom>().Enabled());
    EXPECT_TRUE(On<Tonemapping>().Enabled()) << "grading without bloom is the separate pass";
    EXPECT_TRUE(Object("Details/Near").ActiveSelf());
    // An object expected to be hidden is reached from its active parent with `FindChild`.
    EXPECT_FALSE(Object("Details").FindChild("Far")->ActiveSelf());
    // Detail 1 shows one group, Near, and belongs to the second toggle.
    EXPECT_TRUE(Widget("Medium").IsOn());
    EXPECT_FALSE(Widget("Shadow").IsOn());
    EXPECT_FALSE(Widget("Bloom").IsOn());
    EXPECT_TRUE(Widget("SunShaft").IsOn()) << "the switch shows the stored sun shafts";
    EXPECT_TRUE(On<SunShafts>().Enabled()) << "switching it on at wake applied it";
}

TEST_F(RenderingSettingsTest, BloomAndGradingShareTheColourTable) {
    RenderingSettings& settings = Settings();
    // Setting the toggle runs its change event and so the switch component, the same way a
    // player's choice would travel.
    Widget("Bloom").SetIsOn(false);
    EXPECT_FALSE(On<Bloom>().Enabled());
    EXPECT_TRUE(On<Tonemapping>().Enabled()) << "grading moves to its own pass";
    EXPECT_EQ(On<Bloom>().lutContribute, 1.0f);
    Widget("Bloom").SetIsOn(true);
    EXPECT_FALSE(On<Tonemapping>().Enabled());

    // A direct call leaves the grading toggle as it was; what the effects show comes from the
    // settings alone.
    settings.ToggleColorGrading(false);
    EXPECT_EQ(On<Bloom>().lutContribute, 0.0f) << "with bloom on, grading off empties the table's weight";
    Widget("Bloom").SetIsOn(false);
    EXPECT_FALSE(On<Tonemapping>().Enabled()) << "grading is off";
    // Neither 0 nor 1, the two weights grading writes while bloom is on, so an unwanted write
    // would show below.
    On<Bloom>().lutContribute = 0.5f;
    settings.ToggleColorGrading(true);
    EXPECT_TRUE(On<Tonemapping>().Enabled());
    settings.ToggleColorGrading(false);
    EXPECT_FALSE(On<Tonemapping>().Enabled());
    EXPECT_EQ(On<Bloom>().lutContribute, 0.5f) << "without bloom the table's weight is left alone";
    EXPECT_EQ(Stored("ColorGrading"), 0);
}

TEST_F(RenderingSettingsTest, ShadowsAndEdgesOffSwapToCheaperMaterialsUnlessAZoneOwnsThem) {
    RenderingSettings& settings = Settings();
    LevelMaterialsMgr& manager = *Object("Settings").GetComponent<LevelMaterialsMgr>();
    Shader* full = Shader::Find("Sightline/Lit");
    Shader* cheap = Shader::Find("Sightline/Unlit/Color");
    ASSERT_TRUE(full && cheap);
    MaterialRef material = Material::Create("Sightline/Lit");
    // The two shader lists pair up by index: the full shader at 0 is swapped for the cheap one at
    // 0, and back.
    manager.Shaders = {full};
    manager.ShadersLQ = {cheap};
    // The null entry checks that the swap steps over empty slots instead of dereferencing them.
    manager.Materials = {material, nullptr};

    Widget("Shadow").SetIsOn(false);
    EXPECT_EQ(Sun().shadows, LightShadows::None);
    EXPECT_EQ(material->GetShader(), full) << "edge detection is still on";
    settings.ToggleEdge(false);
    EXPECT_FALSE(On<EdgeDetection>().Enabled());
    // Cheap materials need both shadows and edges off, so this second change triggers the swap and
    // turning either back on undoes it.
    EXPECT_EQ(material->GetShader(), cheap);
    Widget("Shadow").SetIsOn(true);
    EXPECT_EQ(material->GetShader(), full);
    EXPECT_EQ(Sun().shadows, LightShadows::Soft);

    // A shadowing zone takes over: full materials, and the shadow choice is only stored.
    settings.SwitchMaterials(true);
    // Set by hand as a marker: the choice itself would write Soft or None, so Hard surviving shows
    // that the light was left alone.
    Sun().shadows = LightShadows::Hard;
    Widget("Shadow").SetIsOn(false);
    EXPECT_EQ(Sun().shadows, LightShadows::Hard);
    EXPECT_EQ(material->GetShader(), full);
    EXPECT_EQ(Stored("Shadow"), 0);
    // Edges were turned off earlier and shadows were stored as off during the takeover, so letting
    // go has to act on both.
    settings.SwitchMaterials(false);
    EXPECT_EQ(material->GetShader(), cheap) << "both are off once the zone lets go";
}

TEST_F(RenderingSettingsTest, DetailLevelsAreTruncatedToTheGroupsThereAre) {
    RenderingSettings& settings = Settings();
    // Low stands for no groups at all, stored as 0.
    Widget("Low").SetIsOn(true);
    EXPECT_FALSE(Object("Details").FindChild("Near")->ActiveSelf());
    EXPECT_EQ(Stored("Detail"), 0);
    // The fraction is dropped, not rounded: 1.9 shows one group.
    settings.AdjustSceneDetail(1.9f);
    EXPECT_TRUE(Object("Details/Near").ActiveSelf());
    EXPECT_FALSE(Object("Details").FindChild("Far")->ActiveSelf());
    EXPECT_EQ(Stored("Detail"), 1);
    // With two groups, 5 is cut to 2, and the cut value is what gets stored.
    settings.AdjustSceneDetail(5);
    EXPECT_TRUE(Object("Details/Far").ActiveSelf());
    EXPECT_EQ(Stored("Detail"), 2);
}

TEST_F(RenderingSettingsTest, VignetteAndSunShaftsNeedTheirLevelAndEffect) {
    RenderingSettings& settings = Settings();
    settings.ToggleVignette(false);
    EXPECT_TRUE(Object("Canvas/Vignette").ActiveSelf()) << "no level runs";
    // The same call now takes effect, so the running level is the sole difference between the two
    // attempts.
    GameManager::Instance()->InLevelRunning = true;
    settings.ToggleVignette(false);
    EXPECT_FALSE(Object("Canvas").FindChild("Vignette")->ActiveSelf());
    EXPECT_EQ(Stored("Vignette"), 0);

    Widget("SunShaft").SetIsOn(true);
    EXPECT_TRUE(On<SunShafts>().Enabled());
    EXPECT_EQ(Stored("SunShaft"), 1);
    Engine::Current().Destroy(*Camera::Main()->GetComponent<SunShafts>());
    // Lets a frame pass so the effect is gone before the switch moves. The stored 1 would become 0
    // if the choice were still saved.
    Frames(1);
    Widget("SunShaft").SetIsOn(false);
    EXPECT_EQ(Stored("SunShaft"), 1) << "stored only with the effect";
}

TEST_F(RenderingSettingsTest, WithoutAResolutionNothingIsAskedOfTheScreen) {
    // No light, canvas, effects or detail groups either, so starting also has to cope with their
    // absence.
    WriteScene("Bare", R"({"version": 1, "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Settings", "components": [{"type": "RenderingSettings", "ResWidth": 0}]}]})");
    // Takes out a request left by earlier scenes, so one found at the end could only come from
    // this scene.
    Screen::TakePendingResolution();
    Start("Bare");
    Frames(2);
    ASSERT_TRUE(RenderingSettings::Instance());
    EXPECT_TRUE(RenderingSettings::Instance()->ResolutionSupported.empty());
    EXPECT_FALSE(Screen::PendingResolution());
}

}  // namespace
}  // namespace sl
