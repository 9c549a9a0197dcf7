/*
 * Loads a small scene for each test, switches effect components on, off or away, and checks what
 * they leave in the light, the render settings and the materials. Begin fills the test's objects
 * into a common scene text and starts it, so effects that are enabled there have already acted
 * when the checks begin. Most checks come in pairs: what an effect changes, and what it puts back
 * or leaves when it ends. Own reads the material of one renderer, while Material::Load gives the
 * shared one to compare with.
 */
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/material_list.h"
#include "platform/render/render_settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"
#include "world/effects/dissolve_effect.h"
#include "world/effects/dithering.h"
#include "world/effects/enable_shadowing.h"
#include "world/effects/flikering.h"
#include "world/effects/lightmapping.h"
#include "world/effects/render_queue.h"
#include "world/level_materials_mgr.h"

namespace sl {
namespace {

// A light to shadow, and bodies on their own materials; `%OBJECTS%` adds the case's objects.
constexpr std::string_view kEffectsScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -20], "components": [{"type": "Camera"}]},
  {"name": "Sun", "tag": "GlobalLight", "components": [{"type": "Light", "shadows": "Soft", "shadowStrength": 0.7}]},
  %OBJECTS%]})";

// Two components without brackets or a closing comma, so that the text fits into a components
// array before or after others.
constexpr std::string_view kBody = R"({"type": "MeshRenderer", "mesh": "Cube"},
    {"type": "MeshMaterials", "materials": ["Level/Clay"]})";

class MaterialEffectsTest : public test::GameFixture {
protected:
    MaterialEffectsTest() {
        UseShipped("Materials");
        UseShipped("Textures");
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
    }
    // `objects` must not be empty, because the scene text already has a comma before its
    // placeholder. It is taken by value since the body marks are replaced in it.
    void Begin(std::string objects) {
        std::string scene(kEffectsScene);
        // Each search starts again from the front. That ends because the inserted text holds no
        // mark of its own.
        for (std::size_t at; (at = objects.find("%BODY%")) != std::string::npos;)
            objects.replace(at, 6, kBody);
        // The 9 is the length of the placeholder, as the 6 above is that of the body mark.
        scene.replace(scene.find("%OBJECTS%"), 9, objects);
        WriteScene("Effects", scene);
        Start("Effects");
    }
    // Bodies made from the same clay can hold different values at the same time, because each
    // renderer answers with its own material. The path must name an object with a renderer and a
    // material list, as neither is checked.
    MaterialRef Own(std::string_view path) {
        return MaterialsOf(*Object(path).GetComponent<Renderer>())->Material();
    }
    Light& Sun() { return *Object("Sun").GetComponent<Light>(); }
};

TEST_F(MaterialEffectsTest, ShadowZoneAppliesOnceAndPutsBackWhatItFound) {
    Begin(R"({"name": "Zone", "components": [{"type": "EnableShadowing", "isTrigger": false,
        "shadowDistance": 40, "shadowMode": "Hard"}]},
      {"name": "Dim", "components": [{"type": "EnableShadowing", "enabled": false, "isTrigger": false,
        "shadowStrength": 0.2, "shadowDistance": 12}]},
      {"name": "Late", "components": [{"type": "EnableShadowing", "enableShadow": false, "isTrigger": false,
        "shadowDistance": 8}]})");
    // "Zone" and "Late" woke with the scene: "Zone" applied at once, "Late" waits for its disable.
    auto& zone = *Object("Zone").GetComponent<EnableShadowing>();
    // The distance authored on "Zone", which is in force by now.
    const float found = 40;
    EXPECT_TRUE(zone.Shadowed());
    EXPECT_EQ(Sun().shadows, LightShadows::Hard);
    EXPECT_EQ(Sun().shadowStrength, 0.7f) << "strength -1 keeps the light's";
    EXPECT_EQ(RenderSettings::ShadowDistance(), found);
    // Applies a second time while the zone is already in force. If this saved the light again, it
    // would save Hard, and the disable below would put Hard back instead of Soft.
    zone.EnableShadow(true);
    zone.SetEnabled(false);
    EXPECT_FALSE(zone.Shadowed());
    EXPECT_EQ(Sun().shadows, LightShadows::Soft) << "a repeated apply must not overwrite what it saved";

    auto& dim = *Object("Dim").GetComponent<EnableShadowing>();
    // Read after "Zone" was undone, so it is the distance that "Dim" has to restore after its own
    // 12.
    const float before = RenderSettings::ShadowDistance();
    dim.SetEnabled(true);
    EXPECT_EQ(Sun().shadowStrength, 0.2f);
    dim.SetEnabled(false);
    EXPECT_EQ(Sun().shadowStrength, 0.7f);
    EXPECT_EQ(RenderSettings::ShadowDistance(), before);

    auto& late = *Object("Late").GetComponent<EnableShadowing>();
    EXPECT_FALSE(late.Shadowed());
    // With enableShadow off the roles are swapped: being enabled changes nothing, and the disable
    // applies the distance of 8.
    late.SetEnabled(false);
    EXPECT_TRUE(late.Shadowed()) << "a zone without shadow acts on its disable";
    EXPECT_EQ(RenderSettings::ShadowDistance(), 8);
}

TEST_F(MaterialEffectsTest, ShadowZoneRestoresOnlyTheLightItChanged) {
    Begin(R"({"name": "Zone", "components": [{"type": "EnableShadowing", "enabled": false, "isTrigger": false,
        "shadowStrength": 0.2}]})");
    auto& zone = *Object("Zone").GetComponent<EnableShadowing>();
    // The reference is taken while the sun is active and kept, so that the same object can be
    // switched back on later.
    SceneObject& sun = Object("Sun");
    sun.SetActive(false);
    // No active light is there to change, yet the zone still counts as applied and will run its
    // undo.
    zone.SetEnabled(true);
    ASSERT_TRUE(zone.Shadowed());
    sun.SetActive(true);
    // The sun is back by now. An undo that wrote to whatever light it finds would give it values
    // that were never saved from it.
    zone.SetEnabled(false);
    EXPECT_EQ(Sun().shadows, LightShadows::Soft) << "a light found only at the undo had nothing taken";
    EXPECT_EQ(Sun().shadowStrength, 0.7f);
}

TEST_F(MaterialEffectsTest, DissolveFadesAndEndsWithItsComponent) {
    Begin(R"({"name": "Plain", "components": [%BODY%, {"type": "DissolveEffect", "fadeInTime": 1}]},
      {"name": "Back", "components": [%BODY%, {"type": "DissolveEffect", "fadeInTime": 1, "restoreWhenDisable": true}]},
      {"name": "Instant", "components": [%BODY%, {"type": "DissolveEffect", "fadeInTime": 0, "fadeOutTime": 0,
        "restoreWhenDisable": true}]},
      {"name": "Gone", "components": [%BODY%, {"type": "DissolveEffect", "fadeInTime": 2}]})");
    EXPECT_EQ(Own("Plain")->GetFloat("_Progress"), 0) << "the first frame writes 0";
    // One frame is enough for the zero fade, which has no duration to divide by and goes straight
    // to 1.
    Frames(1);
    EXPECT_EQ(Own("Instant")->GetFloat("_Progress"), 1) << "a zero fade ends on its end value";

    // With the frame before, 15 frames have passed, so a fade of 1 second stands at 0.5.
    Frames(14);  // half a second
    const float reached = Own("Back")->GetFloat("_Progress");
    EXPECT_NEAR(reached, 0.5f, 0.05f);
    Object("Back").GetComponent<DissolveEffect>()->SetEnabled(false);
    // A tenth of a second is short enough to tell where the fade-out began: a start from 1 would
    // still lie above `reached`, a drop to 0 far below it.
    Frames(3);
    EXPECT_LT(Own("Back")->GetFloat("_Progress"), reached);
    EXPECT_GT(Own("Back")->GetFloat("_Progress"), reached - 0.2f)
        << "the fade-out starts where the fade-in was";

    // Only the component goes. The object and its material stay, so the progress can still be
    // read.
    GetEngine().Destroy(*Object("Gone").GetComponent<DissolveEffect>());
    Frames(1);
    // About 0.3 of the 2 second fade is done here, so a fade still running would move visibly in
    // the next 20 frames.
    const float gone = Own("Gone")->GetFloat("_Progress");
    Frames(20);
    EXPECT_EQ(Own("Gone")->GetFloat("_Progress"), gone) << "no fade outlives its component";
    // By now 39 frames or 1.3 seconds have passed, more than the 1 second this fade takes.
    EXPECT_EQ(Own("Plain")->GetFloat("_Progress"), 1);
    EXPECT_EQ(Object("Plain").GetComponent<DissolveEffect>()->Weight(), DissolveEffect::kAtRest);
}

TEST_F(MaterialEffectsTest, FlickerRunsOneAtATimeAndEndsWithItsComponent) {
    Begin(R"({"name": "Lamp", "components": [%BODY%, {"type": "Flikering", "RestoreWhenDisabled": false}]},
      {"name": "Bulb", "components": [%BODY%, {"type": "Flikering"}]})");
    auto& lamp = *Object("Lamp").GetComponent<Flikering>();
    Frames(15);
    // Red climbs from 0.5 to 1 in a second, so 15 frames bring it to 0.75.
    EXPECT_NEAR(Own("Lamp")->GetMainColor().r, 0.75f, 0.03f) << "grey to white in a second";
    lamp.SetEnabled(false);
    lamp.SetEnabled(true);
    // The first flicker would be at 33 frames or 1.1 seconds by now and on its way down, while a
    // fresh one is at 0.6 seconds and still climbing.
    Frames(18);  // past where the first flicker would have turned
    EXPECT_EQ(lamp.Direction(), 1) << "re-enabling replaced the running flicker";
    EXPECT_NEAR(Own("Lamp")->GetMainColor().r, 0.5f + 0.5f * 0.6f, 0.03f);

    // The new flicker now reaches 33 frames itself, past its turn at 1 second.
    Frames(15);
    EXPECT_EQ(lamp.Direction(), -1);
    // `lamp` must not be used after this, so the colour is read from the renderer's material.
    GetEngine().Destroy(lamp);
    Frames(1);
    const Color now = Own("Lamp")->GetMainColor();
    Frames(10);
    EXPECT_EQ(Own("Lamp")->GetMainColor(), now) << "the flicker ended with its component";

    // Restoring is the default, as "Bulb" does not set it. The colour is back within this call,
    // with no frame needed.
    Object("Bulb").GetComponent<Flikering>()->SetEnabled(false);
    EXPECT_EQ(Own("Bulb")->GetMainColor(), Material::Load("Level/Clay")->GetMainColor())
        << "a restoring flicker puts its starting colour back";
}

TEST_F(MaterialEffectsTest, KilledBodyShowsTheSwapMaterialUntilItsDelayEnds) {
    Begin(R"({"name": "Body", "components": [{"type": "BoxCollider"}], "children": [
        {"name": "Shape", "components": [%BODY%]}]},
      {"name": "Spikes", "components": [{"type": "MaterialSwapper", "material": "Level/Moss", "restoreDelay": 2}]})");
    // The collider sits on the parent and the renderer on its child, so the swap has to reach down
    // from the body it is told about.
    MaterialList& shape = *MaterialsOf(*Object("Body/Shape").GetComponent<Renderer>());
    // Kept before the swap, to compare with what comes back.
    const MaterialRef own = shape.SharedMaterial();
    Object("Spikes").SendMessage("OnKillOnTouch", Object("Body").GetComponent<Collider>());
    EXPECT_EQ(shape.SharedMaterial(), Material::Load("Level/Moss"));
    // 58 frames are 1.93 seconds, just short of the 2 second delay. The 4 that follow make 2.07,
    // just past it.
    Frames(58);
    EXPECT_EQ(shape.SharedMaterial(), Material::Load("Level/Moss"));
    Frames(4);
    EXPECT_EQ(shape.SharedMaterial(), own) << "its own material is back two seconds later";
}

TEST_F(MaterialEffectsTest, BodyDrawsEarlierOnlyInTheMirrorWorld) {
    Begin(
        R"({"name": "Walker", "components": [{"type": "BoxCollider"}, {"type": "QuilloController", "enabled": false},
        {"type": "RenderQueue", "renderer": "./Shape"}], "children": [{"name": "Shape", "components": [%BODY%]}]})");
    // The controller renames its object as it wakes: find the body by its part.
    RenderQueue* queue = nullptr;
    // The scene has one such component, so it does not matter that the loop keeps the last one
    // found.
    for (SceneObject* object : GetEngine().AllObjects(false)) {
        if (auto* found = object->GetComponent<RenderQueue>()) queue = found;
    }
    ASSERT_TRUE(queue);
    auto& controller = *queue->GetComponent<QuilloController>();
    const MaterialRef shape = MaterialsOf(*queue->renderer)->Material();
    controller.SetCollideWithMirrorWorld(true);
    // The queue follows the controller's flag on a frame, not in the setter call.
    Frames(1);
    // One below the usual 2000, which puts the body just ahead of what draws at that number.
    EXPECT_EQ(shape->RenderQueue(), 1999);
    controller.SetCollideWithMirrorWorld(false);
    Frames(1);
    EXPECT_EQ(shape->RenderQueue(), 2000);
}

TEST_F(MaterialEffectsTest, CollectedTranslucentMaterialsSwitchToTheirCheapTwins) {
    Begin(R"({"name": "Root", "children": [
        {"name": "Pane", "components": [{"type": "MeshRenderer", "mesh": "Cube"},
          {"type": "MeshMaterials", "materials": ["Effects/Glass"]}]},
        {"name": "Other", "components": [{"type": "MeshRenderer", "mesh": "Cube"},
          {"type": "MeshMaterials", "materials": ["Effects/Glass"]}]},
        {"name": "Stone", "components": [%BODY%]}]},
      {"name": "Settings", "components": [{"type": "LevelMaterialsMgr", "TargetRoot": ["Root"]}]})");
    auto& manager = *Object("Settings").GetComponent<LevelMaterialsMgr>();
    // Collecting comes first, since it fills the list of materials that the change then works on.
    manager.CollectMaterials();
    ASSERT_EQ(manager.Shaders.size(), 3u);
    ASSERT_EQ(manager.ShadersLQ.size(), 3u);
    // The same shared material that both panes use, so a shader switched on it shows in both.
    const MaterialRef glass = Material::Load("Effects/Glass");
    EXPECT_EQ(manager.Materials, std::vector<MaterialRef>{glass}) << "listed once, the lit stone left out";
    manager.ChangeMaterials();
    EXPECT_EQ(glass->GetShader(), Shader::Find("Custom/Translucent_Emissive_LQ(Custom Fog)"));
    // Puts the shader back on the shared material itself, so every renderer that uses it is
    // restored at once.
    manager.RestoreMaterials();
    EXPECT_EQ(glass->GetShader(), Shader::Find("Custom/Translucent_Emissive(Custom Fog)"));
}

TEST_F(MaterialEffectsTest, LightmapsSkipRenderersPastTheStoredArraysAndKeepMaterialsShared) {
    Begin(R"({"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Cube"},
        {"type": "MeshMaterials", "materials": ["Effects/Glass"]}]}, {"name": "B", "components": [%BODY%]},
      {"name": "Maps", "components": [{"type": "LightmappingManager", "sceneRenderers": ["A", "B", null],
        "lighmapDataContainer": {"lightmapIndexes": [0, 1], "lightmapOffsetScales": [[0.5, 0.5, 0, 0.5]]},
        "lightMapTexturesFar": ["Level/BeamRun"]}]},
      {"name": "Settings", "components": [{"type": "LevelMaterialsMgr", "TargetRoot": ["A"]}]})");
    // "A" has an index and a scale. "B" has the index 1 but no second scale, and the third
    // renderer is null, so the loading has to check each array before it reads.
    const Renderer& a = *Object("A").GetComponent<Renderer>();
    MaterialList& list = *MaterialsOf(a);
    EXPECT_EQ(Lightmaps::IndexOf(a), 0);
    EXPECT_EQ(Lightmaps::ScaleOffsetOf(a), Vec4(0.5f, 0.5f, 0, 0.5f));
    // The lightmap is kept with the renderer's own values and not in the material, which can
    // therefore stay shared.
    const auto* map = std::get_if<TextureSlot>(list.RendererValues().Find("_LightMap"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->texture, Lightmaps::SceneList()[0]);
    EXPECT_EQ(Lightmaps::IndexOf(*Object("B").GetComponent<Renderer>()), Lightmaps::kNone)
        << "no stored scale for it: left as it was";

    // The cheap-twin switch changes shared materials: a lightmapped pane must still draw with one.
    const MaterialRef glass = Material::Load("Effects/Glass");
    // Must be the shared material itself. A copy made for the lightmap would miss the shader
    // switch below.
    EXPECT_EQ(list.ForSubMesh(0), glass);
    auto& manager = *Object("Settings").GetComponent<LevelMaterialsMgr>();
    manager.CollectMaterials();
    manager.ChangeMaterials();
    EXPECT_EQ(list.ForSubMesh(0)->GetShader(), Shader::Find("Custom/Translucent_Emissive_LQ(Custom Fog)"));
    manager.RestoreMaterials();
    list.SetSharedMaterial(Material::Load("Level/Moss"));
    // The index belongs to the renderer, so replacing the material leaves it alone.
    EXPECT_EQ(Lightmaps::IndexOf(a), 0) << "a material swap keeps the renderer's lightmap";
}

TEST_F(MaterialEffectsTest, DithersNeedTheirShaderAndKeepTheLastPalette) {
    // The test needs only the camera, but the scene text wants at least one object.
    Begin(R"({"name": "Nothing"})");
    SceneObject& camera = Object("Main Camera");
    auto& dither = camera.AddComponent<Dithering>();
    EXPECT_FALSE(dither.CheckResources());
    EXPECT_FALSE(dither.Enabled()) << "an effect that cannot run switches itself off";

    // A second component on the same camera, since the first has switched itself off.
    auto& palette = camera.AddComponent<Dithering>();
    palette.ditheringShader = Shader::Find("Custom/Dithering");
    EXPECT_TRUE(palette.CheckResources());
    // A missing palette texture is no failure: the check succeeds and leaves the palette as it
    // was, here still empty.
    EXPECT_TRUE(palette.Palette.empty()) << "without a palette texture the last palette stays";
    palette.PaletteTex = Texture2D::Load("Level/BeamRun");
    ASSERT_TRUE(palette.PaletteTex);
    EXPECT_TRUE(palette.CheckResources());
    // The palette gets one entry for each column of the texture.
    EXPECT_EQ(int(palette.Palette.size()), palette.PaletteTex->Width());
    palette.SetEnabled(false);
    EXPECT_FALSE(palette.ditheringMaterial) << "its material goes when it is switched off";
}

}  // namespace
}  // namespace sl
