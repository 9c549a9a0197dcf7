/*
 * Drives the sky, fog, moon and water reflection components inside a shipped player level and
 * reads the results back from the render settings, materials, lights and transforms. The day cycle
 * picks its blend either from a clock, kept in the pref store, or from the player's place between
 * two markers. Most tests replace the cycle's keys, step a frame and compare. The render settings
 * are static and outlive a case, so tests set a marker value first to tell "left alone" from
 * "written".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string_view>

#include "level/shipped_player_level.h"
#include "platform/math/rotation.h"
#include "platform/physics/box_collider.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/render/render_settings.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "support/expect_errors.h"
#include "ui/checkpoints_menu.h"
#include "world/sky/fog.h"
#include "world/sky/moon_color.h"
#include "world/sky/planar_reflection.h"
#include "world/sky/set_water_reflection_mask.h"
#include "world/sky/simple_time_of_day.h"
#include "world/sky/sky_color.h"

namespace sl {
namespace {

// A time-mode sky whose clock all but stands (a day of 10 on the clock, 1e-6 a second), its
// light and dome found by tag, and zones around the player's spawn.
constexpr std::string_view kSkyObjects = R"(
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [60, 1, 3]},
  {"name": "Sky", "components": [{"type": "SimpleTimeOfDay", "AccordingToPlayer": false,
     "TimeTotal": 10, "Speed": 0.000001,
     "TODs": [{"SkyColor": "#FF0000", "TimeNormalized": 0.25}, {"SkyColor": "#0000FF", "TimeNormalized": 0.75}]}],
   "children": [{"name": "Dome", "tag": "GlobalSky", "scale": [50, 50, 50],
     "components": [{"type": "MeshRenderer", "mesh": "Sphere"}, {"type": "MeshMaterials", "materials": ["Sky/Dome"]}]}]},
  {"name": "Sun", "tag": "GlobalLight", "components": [{"type": "Light"}]},
  {"name": "Stars", "tag": "GlobalStar"},
  {"name": "Markers", "children": [{"name": "A", "scale": [2, 2, 2]}, {"name": "B", "scale": [2, 2, 2]}]},
  {"name": "SkyZone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
     {"type": "SkyColor", "color": "#336699", "Tod": "Sky"}]},
  {"name": "FogZone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
     {"type": "Fog", "fogMode": "Exponential", "fogColor": "#AABBCC", "fogDensity": 0.05}]},
  {"name": "Moon", "components": [{"type": "MeshRenderer", "mesh": "Quad"},
     {"type": "MeshMaterials", "materials": ["Sky/Moon"]}, {"type": "MoonColor", "moonColor": "#FFE0A0"}]},
  {"name": "Reflection", "position": [0, -3, 0],
   "components": [{"type": "Camera", "enabled": false}, {"type": "PlanarReflection"}, {"type": "WaterReflectionCamera"}]},
  {"name": "ReflectionZone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
     {"type": "SetWaterReflectionMask", "WaterReflection": "Reflection", "ReflectionMask": ["Platforms"],
      "WaterPlaneHeight": -1.5}]}
)";

// Allows 0.01 on each channel, alpha included. A NaN channel fails the comparison, so it can't
// pass as near.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f &&
           std::abs(a.a - b.a) < 0.01f;
}

// Sets the time and sky colour alone; the other fields keep their defaults, so a test sees just
// the sky colour blend.
ParamOfTod TodKey(float time, Color sky) {
    ParamOfTod key;
    key.TimeNormalized = time;
    key.SkyColor = sky;
    return key;
}

/// Loads a checkpoint snapshot from within a frame step, as the snapshot menu's button does: the
/// store is wiped, the snapshot's keys written, and the level load waits for the next frame.
class SnapshotLoader final : public Component {
public:
    std::vector<std::string> lines;
    bool armed = false;

protected:
    void OnStep() override {
        // Disarmed before the work starts, so one press loads once even though the component steps
        // each frame.
        if (!armed) return;
        armed = false;
        // The wipe has to come before the parse, or it would take the snapshot's own keys with it.
        GameManager::Instance()->DeleteAllPlayerPrefs();
        CheckpointsMenu::ParseCheckpoint(lines);
        Engine::Current().Scenes().LoadScene("Level_1");
    }
};

class SkyTest : public test::ShippedPlayerLevel {
protected:
    // The scene must be written before a test starts the level, so it is done in the constructor.
    SkyTest() : ShippedPlayerLevel({}) { WriteScene("Level_1", test::ShippedPlayerScene(kSkyObjects)); }

    // Looked up afresh on each call, because a level load replaces the sky; a reference held
    // across a load would be left behind.
    SimpleTimeOfDay& Tod() { return *Object("Sky").GetComponent<SimpleTimeOfDay>(); }
    Vec3 PlayerAt() { return player->GetTransform().Position(); }
    Transform& Marker(const char* name) { return Object("Markers").FindChild(name)->GetTransform(); }
    Vec3 SunAt() { return Object("Sun").GetTransform().Position(); }
    /// Lands in a level whose stored clock reads `time`.
    void StartAt(float time) {
        // The key goes in between two starts: the first brings the game up, the second loads the
        // level that reads the stored time.
        Start("Level_1");
        Prefs().SetFloat(SimpleTimeOfDay::kTimeKey, time);
        StartAndLand();
    }
};

TEST_F(SkyTest, TimeModeBlendsTheKeysAroundTheClockAndWrapsTheDay) {
    StartAt(5);  // t = 0.5
    SimpleTimeOfDay& tod = Tod();
    const Color red(1, 0, 0), blue(0, 0, 1), green(0, 1, 0), mark(0.2f, 0.3f, 0.4f);
    const struct {
        const char* what;
        std::vector<ParamOfTod> keys;
        Color sky;
    } cases[] = {
        {"between two keys", {TodKey(0.25f, red), TodKey(0.75f, blue)}, {0.5f, 0, 0.5f}},
        {"before the first key: nothing changes", {TodKey(0.6f, red), TodKey(0.9f, blue)}, mark},
        {"past the last key: toward key 0 by the day's end",
         {TodKey(0, red), TodKey(0.25f, blue)},
         {1 / 3.0f, 0, 2 / 3.0f}},
        {"one key: constant", {TodKey(0, green)}, green},
        {"opaque black leaves the colour", {TodKey(0, Color::Black()), TodKey(0.75f, Color::Black())}, mark},
    };
    // At t = 0.5 the first case is (0.5 - 0.25) / (0.75 - 0.25) = 0.5, an even mix. In the third,
    // the way from the last key at 0.25 to the day's end is 0.75 long, so t is a third along it
    // from blue back to red: (1/3, 0, 2/3).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The mark is a colour that no key uses, so a case that should change nothing can be told
        // from one that wrote something.
        RenderSettings::SetAmbientSkyColor(mark);
        tod.TODs = c.keys;
        Frames(1);
        EXPECT_TRUE(Near(RenderSettings::AmbientSkyColor(), c.sky));
    }
    // The green comes from the one-key case. The black case after it wrote nothing, so the dome
    // still holds it.
    EXPECT_TRUE(Near(tod.GlobalSkyMaterial->GetColor("_Color"), Color(0, 1, 0)))
        << "the dome found by tag follows the sky colour";

    // A key at the very end of the day reached exactly: no interval, the key itself holds.
    tod.TODs = {TodKey(1, red)};
    // Shrinking the day to the current clock puts the normalized time at 1, right on the only key.
    // An interval from that key to the day's end would have zero length, and dividing by it would
    // spoil the colour.
    tod.TimeTotal = tod.TimeCurrent();
    Frames(1);
    EXPECT_TRUE(Near(RenderSettings::AmbientSkyColor(), red));
}

TEST_F(SkyTest, TheClockIsKeptUnderTodAndNoMoreAfterALevelStateClear) {
    Start("Level_1");
    Prefs().SetFloat(SimpleTimeOfDay::kTimeKey, 2.5f);
    Start("Level_1");
    EXPECT_NEAR(Tod().TimeCurrent(), 2.5f, 0.01f) << "restored at start";
    Tod().Speed = 3;
    // Thirty frames are one second, and at speed 3 the clock goes from 2.5 to about 5.5.
    Frames(30);
    EXPECT_NEAR(Prefs().GetFloat(SimpleTimeOfDay::kTimeKey), 5.5f, 0.2f) << "written as it runs";

    GameManager::Instance()->DeletePlayerPrefs = true;
    Start("Level_1");
    EXPECT_LT(Tod().TimeCurrent(), 0.1f) << "stored progress ignored: the day starts afresh";
    // Cleared again so that the part below runs with stored progress in use; otherwise the missing
    // key could be put down to this flag.
    GameManager::Instance()->DeletePlayerPrefs = false;

    Tod().Speed = 3;
    Frames(10);
    // Taken before the clear, to show that the clock in memory runs on when its key is gone.
    const float before = Tod().TimeCurrent();
    LevelManager::Instance()->ClearAllLevelPrefs();
    Frames(5);
    EXPECT_FALSE(Prefs().HasKey(SimpleTimeOfDay::kTimeKey)) << "the running clock writes no more";
    EXPECT_GT(Tod().TimeCurrent(), before) << "while the sky goes on";
}

TEST_F(SkyTest, ASnapshotLoadedInTheLevelKeepsItsOwnClock) {
    const struct {
        const char* what;
        std::vector<std::string> lines;
        bool stored;
        float time;
    } cases[] = {
        {"the snapshot's clock", {"TOD:7.5"}, true, 7.5f},
        {"a snapshot without one starts the day afresh", {"PlotId:2"}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartAt(2.5f);
        // Fast enough that a write by the old sky would visibly differ from the snapshot's time.
        // The loaded level brings back the scene's own tiny speed, so its clock hardly moves
        // before the last check.
        Tod().Speed = 3;
        SceneObject& object = GetEngine().CreateObject("Loader");
        SnapshotLoader& loader = object.AddComponent<SnapshotLoader>();
        // One frame lets the new component get started before the order of steps is arranged.
        Frames(1);
        // The old sky steps after the press in that frame, as a sky placed below the menu does.
        Tod().SetEnabled(false);
        // Switching off and on again moves the sky's turn behind the loader's. Its step then falls
        // between the wipe and the level load, the one moment when it could write the old clock
        // over the snapshot.
        Tod().SetEnabled(true);
        loader.lines = c.lines;
        loader.armed = true;
        // This frame holds the press and the old sky's last step; the load itself happens in the
        // next one. The store is therefore checked between the two.
        Frames(1);
        EXPECT_EQ(Prefs().HasKey(SimpleTimeOfDay::kTimeKey), c.stored) << "the old clock wrote over it";
        if (c.stored) EXPECT_FLOAT_EQ(Prefs().GetFloat(SimpleTimeOfDay::kTimeKey), c.time);
        Frames(1);
        EXPECT_NEAR(Tod().TimeCurrent(), c.time, 0.2f) << "the loaded level's sky starts from it";
    }
}

TEST_F(SkyTest, PlayerModeFollowsThePlayerBetweenTheMarkers) {
    StartAndLand();
    SimpleTimeOfDay& tod = Tod();
    // Both keys sit at time 0, so any blend seen here comes from the player's position and not
    // from the clock.
    tod.TODs = {TodKey(0, Color(1, 0, 0)), TodKey(0, Color(0, 0, 1))};
    tod.TODs[0].LightTm = &Object("Markers").Child(0);
    tod.TODs[1].LightTm = &Object("Markers").Child(1);
    tod.AccordingToPlayer = true;
    const Vec3 p = PlayerAt();
    const Vec3 untouched(9, 9, 9);
    const struct {
        const char* what;
        Vec3 a, b, axis;
        float skyRed;  // < 0: nothing blended
        Vec3 sun;
    } cases[] = {
        {"a quarter along", p - Vec3(5, 0, 0), p + Vec3(15, 0, 0), Vec3(0), 0.75f, p},
        {"inside the first marker the light sits on it", p - Vec3(0.5f, 0, 0), p + Vec3(15.5f, 0, 0), Vec3(0),
         1 - 0.5f / 16, p - Vec3(0.5f, 0, 0)},
        {"beside the path only the masked x counts", p + Vec3(-5, 3, 0), p + Vec3(5, -20, 0), Vec3(1, 0, 0),
         0.5f, p + Vec3(0, -8.5f, 0)},
        {"before the first marker", p + Vec3(2, 0, 0), p + Vec3(12, 0, 0), Vec3(0), -1, untouched},
        {"markers at one place", p + Vec3(3, 0, 0), p + Vec3(3, 0, 0), Vec3(0), -1, untouched},
    };
    // First case: 5 of 20 units along gives 0.25, so red is 0.75 and the light lands on the
    // player. Second: the player is 0.5 from a marker of scale 2, so the light snaps to it, while
    // the colour still uses 0.5 / 16. Third: with the x mask the player is 5 of 10 along, and the
    // light takes the midpoint in y too, (3 - 20) / 2 = -8.5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Marker("A").SetPosition(c.a);
        Marker("B").SetPosition(c.b);
        tod.Axis = c.axis;
        RenderSettings::SetAmbientSkyColor(Color(0, 1, 0));
        // Moved far off each time, so a light that was not posed is still found at (9, 9, 9) and
        // not where the previous case left it.
        Object("Sun").GetTransform().SetPosition(untouched);
        Frames(1);
        const Color sky = RenderSettings::AmbientSkyColor();
        // Markers at one place give a path of zero length; this catches a division by it.
        EXPECT_FALSE(std::isnan(sky.r));
        if (c.skyRed < 0) {
            EXPECT_TRUE(Near(sky, Color(0, 1, 0)));
        } else {
            EXPECT_NEAR(sky.r, c.skyRed, 0.02f);
        }
        EXPECT_LT(glm::distance(SunAt(), c.sun), 0.05f);
    }
}

TEST_F(SkyTest, TheBlendPosesLightAndDomeAndLeavesSentinelValuesAlone) {
    StartAndLand();
    SimpleTimeOfDay& tod = Tod();
    // With no keys the cycle has nothing to blend, so frames can't overwrite what the direct Lerp
    // calls set.
    tod.TODs.clear();  // the test drives the blend alone
    SceneObject& markers = Object("Markers");
    SceneObject& a = *markers.FindChild("A");
    SceneObject& b = *markers.FindChild("B");
    a.GetTransform().SetPosition(Vec3(0, 10, 0));
    a.GetTransform().SetRotation(FromEuler(Vec3(0, 0, 0)));
    a.GetTransform().SetLocalScale(Vec3(1));
    b.GetTransform().SetPosition(Vec3(0, 20, 4));
    b.GetTransform().SetRotation(FromEuler(Vec3(0, 90, 0)));
    b.GetTransform().SetLocalScale(Vec3(3));
    ParamOfTod from, to;
    // One marker serves both the light and the star dome, so both are expected to end in the same
    // pose.
    from.LightTm = from.StarTm = &a;
    to.LightTm = to.StarTm = &b;
    Light& sun = *Object("Sun").GetComponent<Light>();
    const Transform& dome = Object("Stars").GetTransform();
    const struct {
        const char* what;
        Color colors[2];
        float intensities[2], shadows[2];
        Color color;
        float intensity, shadow;
    } cases[] = {
        {"blended by the factor",
         {Color(1, 0, 0), Color(0, 0, 1)},
         {2, 4},
         {0.2f, 0.6f},
         Color(0.75f, 0, 0.25f),
         2.5f,
         0.3f},
        {"opaque black and negative strengths change nothing",
         {Color::Black(), Color::Black()},
         {-1, -1},
         {-2, 1},
         Color(0.75f, 0, 0.25f),
         2.5f,
         0.3f},
    };
    // The order of the cases matters: the second expects the first one's results to be still in
    // place. Its shadow pair, -2 and 1, also shows that one negative end is enough to leave the
    // strength alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        from.LightColor = c.colors[0];
        to.LightColor = c.colors[1];
        from.LightIntensity = c.intensities[0];
        to.LightIntensity = c.intensities[1];
        from.ShadowStrength = c.shadows[0];
        to.ShadowStrength = c.shadows[1];
        // The first factor blends colours and strengths, the second poses. At 0.25 the intensity
        // is 2 + 2 * 0.25 = 2.5 and the shadow 0.2 + 0.4 * 0.25 = 0.3.
        tod.Lerp(from, to, 0.25f, 0.5f);
        EXPECT_TRUE(Near(sun.color, c.color));
        EXPECT_FLOAT_EQ(sun.intensity, c.intensity);
        EXPECT_FLOAT_EQ(sun.shadowStrength, c.shadow);

        // Poses follow the transform factor: half way in place, turn and size.
        const Quat half = FromEuler(Vec3(0, 45, 0));
        EXPECT_LT(glm::distance(sun.GetTransform().Position(), Vec3(0, 15, 2)), 1e-4f);
        EXPECT_TRUE(ApproxEqual(sun.GetTransform().Rotation(), half));
        EXPECT_LT(glm::distance(dome.Position(), Vec3(0, 15, 2)), 1e-4f);
        EXPECT_TRUE(ApproxEqual(dome.Rotation(), half));
        EXPECT_LT(glm::distance(dome.LocalScale(), Vec3(2)), 1e-4f);
    }
}

TEST_F(SkyTest, TheSkyboxTakesBothKeysSidesOnlyWhenEachHasSix) {
    StartAt(5);
    MaterialRef skybox = std::make_shared<Material>(Shader::Find("Sightline/Skybox6Sided"));
    RenderSettings::SetSkybox(skybox);
    auto side = [] { return std::make_shared<Texture2D>(2, 2, false); };
    SimpleTimeOfDay& tod = Tod();
    // Opaque black keeps the sky colour out of it, leaving the textures and the blend factor as
    // the things to check.
    tod.TODs = {TodKey(0, Color::Black()), TodKey(0.75f, Color::Black())};
    for (int i = 0; i < 6; ++i) tod.TODs[0].SkyTextures.push_back(side());
    // One side short on the second key, which has to hold back the first key's full set as well.
    for (int i = 0; i < 5; ++i) tod.TODs[1].SkyTextures.push_back(side());
    Frames(1);
    EXPECT_NE(skybox->GetTexture("_FrontTex"), tod.TODs[0].SkyTextures[0]) << "five sides fill no box";
    // The clock stands at 0.5 between keys at 0 and 0.75, so the factor is two thirds.
    EXPECT_NEAR(skybox->GetFloat("_Lerp"), 0.5f / 0.75f, 0.01f) << "the blend still moves";

    tod.TODs[1].SkyTextures.push_back(side());
    Frames(1);
    EXPECT_EQ(skybox->GetTexture("_FrontTex"), tod.TODs[0].SkyTextures[0]);
    // The plain names take the first key's sides and the _Dst names the second's. Checking the
    // first and the last side covers both ends of the order.
    EXPECT_EQ(skybox->GetTexture("_DownTex_Dst"), tod.TODs[1].SkyTextures[5]);
    // The skybox is static state and would otherwise stay set for later tests.
    RenderSettings::SetSkybox(nullptr);
}

TEST_F(SkyTest, ZonesTheProxyEntersSetSkyFogAndReflectionAndLeavingChangesNothing) {
    StartAndLand();
    EXPECT_TRUE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::GetFogMode(), FogMode::Exponential);
    EXPECT_TRUE(Near(RenderSettings::FogColor(), Color::FromHex("#AABBCC").value()));
    EXPECT_FLOAT_EQ(RenderSettings::FogDensity(), 0.05f);

    const SceneObject& reflectionObject = Object("Reflection");
    const PlanarReflection& reflection = *reflectionObject.GetComponent<PlanarReflection>();
    const LayerMask platforms =
        Object("ReflectionZone").GetComponent<SetWaterReflectionMask>()->ReflectionMask;
    // Guards the next check: if the layer name had resolved to everything, equal masks would prove
    // little.
    EXPECT_NE(platforms, LayerMask::Everything());
    EXPECT_EQ(reflection.LayerMaskValue(), platforms);
    // The scene puts the reflection object at y = -3, so -1.5 can only have come from the zone's
    // water height.
    EXPECT_FLOAT_EQ(reflection.GetTransform().Position().y, -1.5f);
    const Camera& reflectionCamera = *reflectionObject.GetComponent<Camera>();
    const Camera& main = *Camera::Main();
    EXPECT_EQ(reflectionCamera.Orthographic(), main.Orthographic()) << "the main camera's projection";
    EXPECT_FLOAT_EQ(reflectionCamera.OrthographicSize(), main.OrthographicSize());
    EXPECT_FLOAT_EQ(reflectionCamera.FieldOfView(), main.FieldOfView());
    EXPECT_FLOAT_EQ(reflectionCamera.FarClipPlane(), level->CamFarClipDistance());

    // Entered afresh once the dome is known, the sky zone colours the sky and stops the cycle
    // writing the dome.
    SimpleTimeOfDay& tod = Tod();
    BoxCollider& zone = *Object("SkyZone").GetComponent<BoxCollider>();
    // The player already stands in the zone, so no new entry would come by itself. Switching the
    // collider off and on makes one, now that the dome's material has been found.
    zone.SetEnabled(false);
    zone.SetEnabled(true);
    Frames(2);
    const Color zoneColor = Color::FromHex("#336699").value();
    EXPECT_TRUE(Near(tod.GlobalSkyMaterial->GetColor("_GradientHorizonColor"), zoneColor));
    EXPECT_TRUE(Near(RenderSettings::AmbientGroundColor(), zoneColor));
    EXPECT_FALSE(tod.UpdateSky);
    // A single red key is constant, so a cycle that still wrote the dome would turn it red.
    tod.TODs = {TodKey(0, Color(1, 0, 0))};
    Frames(2);
    EXPECT_TRUE(Near(tod.GlobalSkyMaterial->GetColor("_Color"), zoneColor))
        << "the cycle no longer writes it";
    EXPECT_TRUE(Near(RenderSettings::AmbientSkyColor(), Color(1, 0, 0))) << "but still blends the ambient";
}

TEST_F(SkyTest, TheMoonTintsItsOwnMaterialAndWithoutOneSwitchesItselfOff) {
    StartAndLand();
    SceneObject& moon = Object("Moon");
    const MaterialList& materials = *MaterialsOf(*moon.GetComponent<Renderer>());
    EXPECT_TRUE(Near(materials.SharedMaterial()->GetColor("_MoonColor"), Color::FromHex("#FFE0A0").value()));

    // A moon drawn with the default material takes its own copy of it, not its parent's material.
    SceneObject& plain = GetEngine().CreateObject("PlainMoon");
    // Kept inactive while it is put together, so the moon component starts up only once its
    // renderer, parent and colour are in place.
    plain.SetActive(false);
    plain.AddComponent<MeshRenderer>();
    plain.SetParent(&moon);
    plain.AddComponent<MoonColor>().moonColor = Color(0, 1, 0);
    plain.SetActive(true);
    const MaterialList* own = MaterialsOf(*plain.GetComponent<Renderer>());
    ASSERT_TRUE(own);
    EXPECT_TRUE(Near(own->SharedMaterial()->GetColor("_MoonColor"), Color(0, 1, 0)));
    // Tinting the default material itself would recolour everything else drawn with it.
    EXPECT_NE(own->SharedMaterial(), DefaultMaterial());
    EXPECT_TRUE(Near(materials.SharedMaterial()->GetColor("_MoonColor"), Color::FromHex("#FFE0A0").value()))
        << "the parent moon keeps its colour";

    // The bare moon has no renderer to tint. It is expected to report one error and switch its
    // object off.
    test::ExpectErrors one(1);
    SceneObject& bare = GetEngine().CreateObject("Bare");
    bare.AddComponent<MoonColor>();
    EXPECT_FALSE(bare.ActiveSelf());
}

TEST_F(SkyTest, ADomeDrawnWithTheDefaultMaterialTintsOnlyItsOwnCopy) {
    StartAndLand();
    SceneObject& dome = *Object("Sky").FindChild("Dome");
    // Without its tag the scene's dome is out of the search, so the lookup can only find the plain
    // one made below.
    dome.SetTag("");
    SceneObject& plain = GetEngine().CreateObject("PlainDome");
    plain.SetTag("GlobalSky");
    plain.AddComponent<MeshRenderer>();
    // Dropping the material found at the start makes the sky look for its dome again on the next
    // frame.
    Tod().GlobalSkyMaterial = nullptr;
    Frames(1);
    ASSERT_TRUE(Tod().GlobalSkyMaterial);
    EXPECT_NE(Tod().GlobalSkyMaterial, DefaultMaterial());
    MaterialList* own = MaterialsOf(*plain.GetComponent<MeshRenderer>());
    ASSERT_TRUE(own);
    // The sky must hold the very copy the dome is drawn with; a separate copy would take the tint
    // without showing it.
    EXPECT_EQ(own->Material(), Tod().GlobalSkyMaterial);
}

}  // namespace
}  // namespace sl
