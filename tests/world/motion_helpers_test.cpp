/*
 * Puts a set of small movers and effect helpers into the player's level and checks what each has
 * done after a counted number of frames. The tests share one scene text, where many helpers start
 * disabled so that a test can choose when they run, while others act as soon as the level starts.
 * Frames last a thirtieth of a second, so 30 of them carry a mover 1 unit. Where an object is
 * destroyed or the level is loaded again, frames must pass before the result is checked.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/level_fixture.h"
#include "platform/animation/animator.h"
#include "platform/render/material_list.h"
#include "platform/render/render_targets.h"
#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"
#include "platform/scene/transform.h"
#include "world/effects/animated_textures.h"
#include "world/effects/animation_sequence.h"
#include "world/effects/attach_collider_component.h"
#include "world/effects/attach_render_texture.h"
#include "world/effects/auto_scale.h"
#include "world/effects/fx_auto_rotate.h"
#include "world/simple_translation.h"

namespace sl {
namespace {

// Movers at 1 unit a second along x; "Origin" starts at the world origin.
constexpr std::string_view kMovers = R"(
  {"name": "Loop", "position": [0, 5, 0], "components": [{"type": "SimpleTranslation", "enabled": false,
     "Axis": [1, 0, 0], "Distance": 1, "loop": true}]},
  {"name": "Once", "position": [0, 6, 0], "components": [{"type": "SimpleTranslation", "enabled": false,
     "index": 2, "Axis": [1, 0, 0], "Distance": 1}]},
  {"name": "Endless", "position": [0, 7, 0], "components": [{"type": "SimpleTranslation", "enabled": false,
     "Axis": [1, 0, 0]}]},
  {"name": "Origin", "components": [{"type": "SimpleTranslation", "enabled": false, "Axis": [1, 0, 0],
     "Distance": 0.5}]},
  {"name": "Stray", "position": [0, 8, 0], "components": [{"type": "SimpleTranslation", "enabled": false,
     "Axis": [1, 0, 0], "targetTm": "StrayTarget"},
     {"type": "AutoScale", "enabled": false, "Target": "StrayTarget", "TargetScale": [3, 3, 3]}]},
  {"name": "StrayTarget"},
  {"name": "Sheet", "components": [{"type": "MeshRenderer", "mesh": "Quad"},
     {"type": "MeshMaterials", "materials": ["Level/Clay"]}, {"type": "AnimatedTextures"}]},
  {"name": "NoCells", "components": [{"type": "MeshRenderer", "mesh": "Quad"},
     {"type": "MeshMaterials", "materials": ["Level/Clay"]},
     {"type": "AnimatedTextures", "colCount": 0, "totalCells": 0, "offset": [0.5, 0.5]}]},
  {"name": "Done", "active": false},
  {"name": "Grow", "components": [{"type": "AutoScale", "TargetScale": [2, 2, 2], "Duration": 0,
     "triggersWhenFinished": ["Done"]}]},
  {"name": "Spin", "components": [{"type": "MeshRenderer", "mesh": "Cube"},
     {"type": "FxAutoRotate", "rotation": [0, 90, 0], "EulerAnglesWhenDisabled": [0, 45, 0]}]},
  {"name": "Puppet", "components": [{"type": "Animator", "Controller": "Player"},
     {"type": "AnimationSequence", "sequence": [
        {"delay": 0.5, "parameterType": "Bool", "parameterName": "Running", "paramterValue": 1},
        {"delay": 2, "parameterType": "Float", "parameterName": "vSpeed", "paramterValue": 2.5},
        {"delay": 1, "parameterType": "Int", "parameterName": "FiringDirection", "paramterValue": -1.7}]}]},
  {"name": "Screen", "components": [{"type": "AttachRenderTexture", "texture": [64, 36],
     "DisableObjects": ["Hidden"]}]},
  {"name": "Hidden"},
  {"name": "Copy", "components": [{"type": "AttachColliderComponent", "enabled": false}], "children": [
     {"name": "Models", "children": [{"name": "Mesh"}]}, {"name": "Logics"},
     {"name": "Body", "children": [{"name": "Models"}, {"name": "Box"}]}]})";

// All objects load for every test, so a new one must not disturb the others, for instance by
// changing the indexes of the movers.
class MotionHelpersTest : public test::PlayerLevelFixture {
protected:
    MotionHelpersTest() : PlayerLevelFixture(kMovers, {"Materials", "Animators", "Animations"}) {}

    // The object must have the component, as a missing one is not caught here.
    SimpleTranslation& Mover(std::string_view name) {
        return *Object(name).GetComponent<SimpleTranslation>();
    }
    Vec3 At(std::string_view name) { return Object(name).GetTransform().Position(); }
};

TEST_F(MotionHelpersTest, RestoredMoversHurryOnlyWhenTheyRunOnce) {
    // Indexes by name: Endless 0, Loop 1, Once 2, Origin 3, Stray 4.
    Start("Level_1");
    // Lists the movers by index as already started: "Endless", "Loop" and "Once". "Origin" and
    // "Stray" are left out.
    Prefs().SetString("SimpleTranslationList", "0,1,2,");
    // The list is read while a level loads, so it has to be written before this second load.
    GetEngine().Scenes().LoadScene("Level_1");
    Frames(3);
    struct Case {
        std::string_view name;
        float speed;
    };
    // At 200 a second "Once" covers over 6 units a frame and is through its length of 1 in the
    // first. A mover that repeats or has no end would be flung about at that speed, so those two
    // keep 1.
    for (const Case& c : {Case{"Loop", 1}, Case{"Endless", 1}, Case{"Once", 200}})
        EXPECT_EQ(Mover(c.name).Speed, c.speed) << c.name;
    EXPECT_TRUE(Mover("Loop").Enabled());
    EXPECT_TRUE(Mover("Endless").Enabled());
    EXPECT_FALSE(Mover("Origin").Enabled()) << "not listed";
    // The direction is tested with two readings, because where the mover stands after the load
    // does not matter.
    const float x = At("Loop").x;
    Frames(3);
    EXPECT_GT(At("Loop").x, x) << "a repeating mover keeps going the way it went";
    EXPECT_FALSE(Mover("Once").Enabled()) << "a one-shot has finished at once";
    EXPECT_EQ(At("Once"), Vec3(0, 6, 0)) << "counted out, not hurried to its end: it is back at its start";
}

TEST_F(MotionHelpersTest, MoversTurnStopAndGoBack) {
    Start("Level_1");
    Mover("Loop").SetEnabled(true);
    Mover("Once").SetEnabled(true);
    Mover("Endless").SetEnabled(true);
    Mover("Origin").SetEnabled(true);
    // One second brings "Loop" to its length of 1, where it is about to turn. "Endless" has no
    // length and just goes on.
    Frames(30);
    EXPECT_NEAR(At("Loop").x, 1, 0.05f);
    EXPECT_NEAR(At("Endless").x, 1, 0.05f);
    // Half a second more takes "Loop" back from 1 to 0.5, while "Endless" goes on from 1 to 1.5.
    Frames(15);
    EXPECT_NEAR(At("Loop").x, 0.5f, 0.05f) << "reversed at its length";
    EXPECT_NEAR(At("Endless").x, 1.5f, 0.05f);
    EXPECT_FALSE(Mover("Once").Enabled());
    EXPECT_EQ(At("Once"), Vec3(0, 6, 0)) << "a stopped one-shot returns to its start";
    EXPECT_FALSE(Mover("Origin").Enabled());
    // It stopped at its length of 0.5 and stayed there. Unlike "Once" it is not sent back, because
    // a stored start of zero reads as no start.
    EXPECT_NEAR(At("Origin").x, 0.5f, 0.05f) << "a start at the origin counts as none";
}

TEST_F(MotionHelpersTest, HelpersWhoseTargetIsGoneLeaveTheirOwnObjectAlone) {
    Start("Level_1");
    GetEngine().Destroy(Object("StrayTarget"));
    // Lets the destruction take effect before the helpers are enabled.
    Frames(1);
    Mover("Stray").SetEnabled(true);
    Object("Stray").GetComponent<AutoScale>()->SetEnabled(true);
    // Long enough to tell: a mover that fell back to its own object would be 0.33 units along x.
    Frames(10);
    EXPECT_EQ(At("Stray"), Vec3(0, 8, 0));
    EXPECT_EQ(Object("Stray").GetTransform().LocalScale(), Vec3(1));
}

TEST_F(MotionHelpersTest, SheetPlaysTheTopRowAndBadSheetsStandStill) {
    Start("Level_1");
    auto& sheet = *Object("Sheet").GetComponent<AnimatedTextures>();
    // Four cells at 10 a second: a cycle takes 0.4 s and stays on the top row.
    std::set<float> columns;
    // Twelve frames are 0.4 seconds, one full cycle, so each of the four columns comes up.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        columns.insert(sheet.Offset().x);
        // Texture height counts from the bottom, so the top row of four starts at 0.75.
        EXPECT_EQ(sheet.Offset().y, 0.75f);
    }
    // Quarters are exact in binary, so the floats can be compared without a tolerance.
    EXPECT_EQ(columns, (std::set<float>{0, 0.25f, 0.5f, 0.75f}));
    const MaterialRef material = MaterialsOf(*Object("Sheet").GetComponent<Renderer>())->Material();
    EXPECT_EQ(material->GetTextureScale("_MainTex"), Vec2(0.25f));
    // Switching off puts the full texture back at once, with scale 1 and offset 0.
    sheet.SetEnabled(false);
    EXPECT_EQ(material->GetTextureScale("_MainTex"), Vec2(1));
    EXPECT_EQ(material->GetTextureOffset("_MainTex"), Vec2(0));
    EXPECT_EQ(Object("NoCells").GetComponent<AnimatedTextures>()->Offset(), Vec2(0.5f))
        << "no cells, no division: the authored offset stands";
}

TEST_F(MotionHelpersTest, ZeroDurationScaleEndsAtOnceAndFires) {
    Start("Level_1");
    // One frame is enough: a duration of zero must reach its end without dividing by it.
    Frames(1);
    EXPECT_EQ(Object("Grow").GetTransform().LocalScale(), Vec3(2));
    EXPECT_FALSE(Object("Grow").GetComponent<AutoScale>()->Enabled());
    // "Done" starts inactive and the search finds active objects only, so finding it shows that it
    // was switched on.
    EXPECT_TRUE(GetEngine().Find("Done")) << "its trigger array fired";
}

TEST_F(MotionHelpersTest, SpinnerStopsOffScreenAndSnapsToItsRestingAngles) {
    Start("Level_1");
    Frames(10);
    // At 90 degrees a second, 10 frames turn it by about 30.
    EXPECT_GT(Object("Spin").GetTransform().EulerAngles().y, 20.0f) << "turning while seen";
    // Far outside the camera's view, which is what stops the spinner.
    Object("Spin").GetTransform().SetPosition({500, 0, 0});
    Frames(2);
    EXPECT_FALSE(Object("Spin").GetComponent<FxAutoRotate>()->Enabled());
    EXPECT_NEAR(Object("Spin").GetTransform().EulerAngles().y, 45, 0.01f);
    // It has switched itself off, so the return to view must be able to enable it again.
    Object("Spin").GetTransform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_TRUE(Object("Spin").GetComponent<FxAutoRotate>()->Enabled()) << "back on screen, turning again";
}

TEST_F(MotionHelpersTest, SequenceEntriesFireOnTheirOwnDelaysAfterTheComponentIsOff) {
    Start("Level_1");
    Animator& animator = *Object("Puppet").GetComponent<Animator>();
    Frames(16);  // past half a second
    EXPECT_TRUE(animator.GetBool("Running"));
    EXPECT_EQ(animator.GetFloat("vSpeed"), 0);
    // Only the first entry has fired by now. The other two are still waiting out their delays.
    Object("Puppet").GetComponent<AnimationSequence>()->SetEnabled(false);
    // That makes 61 frames or 2.03 seconds, just past the longest delay. Had the delays run one
    // after another, the last two entries would be due at 2.5 and 3.5 seconds.
    Frames(45);
    EXPECT_EQ(animator.GetInteger("FiringDirection"), -1) << "whole part, toward zero";
    EXPECT_EQ(animator.GetFloat("vSpeed"), 2.5f) << "started entries outlive the component's switch-off";
}

TEST_F(MotionHelpersTest, RenderTextureTakesTheMainCameraOnce) {
    Start("Level_1");
    // The camera gets its texture while the level starts, so no frame has to be run first.
    const RenderTextureRef target = TargetTexture(*Camera::Main());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Width(), 64);
    // Disabled objects are not found by name, so a miss means that "Hidden" was switched off.
    EXPECT_FALSE(GetEngine().Find("Hidden"));
    EXPECT_FALSE(Object("Screen").GetComponent<AttachRenderTexture>()->Enabled())
        << "done until enabled again";
}

TEST_F(MotionHelpersTest, StripRemovesModelAndLogicBranchesAtEveryDepth) {
    Start("Level_1");
    // The branches are gone within this call, as no frame runs before the checks.
    Object("Copy").GetComponent<AttachColliderComponent>()->SetEnabled(true);
    EXPECT_FALSE(GetEngine().Find("Copy/Models"));
    EXPECT_FALSE(GetEngine().Find("Copy/Logics"));
    EXPECT_FALSE(GetEngine().Find("Copy/Body/Models"));
    // Only branches with the two names go. "Body" stays and keeps its other child, although a
    // branch beside it was removed.
    EXPECT_TRUE(GetEngine().Find("Copy/Body/Box"));
}

}  // namespace
}  // namespace sl
