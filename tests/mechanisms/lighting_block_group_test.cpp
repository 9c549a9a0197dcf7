/*
 * Steps a row of blocks that light up one after another, reading the blend factor of each block's
 * material to see how far it has come. A group waits until it is activated, runs its children in
 * turn, then reports -1 as its current group and switches itself off. One test follows a normal
 * run and a second call to Activate, the other a run whose time per block is zero.
 */
#include "mechanisms/blocks/lighting_block_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "platform/render/material_list.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "player/player_fixture.h"

namespace sl {
namespace {

// Three groups with a straight curve, a child without "Light" (no group), and a hidden renderer
// under the first group's "Light" that is left out.
constexpr std::string_view kLightingScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Groups", "components": [
     {"type": "LightingBlockGroup", "Anim": [[0, 0, 1, 1], [1, 1, 1, 1]]}],
   "children": [
     {"name": "A", "children": [{"name": "Light", "components": [
        {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Blocks/Glow"]}],
        "children": [{"name": "Hidden", "active": false, "components": [
          {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Blocks/Glow"]}]}]}]},
     {"name": "Plain", "components": [{"type": "MeshRenderer", "mesh": "Cube"},
        {"type": "MeshMaterials", "materials": ["Blocks/Glow"]}]},
     {"name": "B", "children": [{"name": "Light", "components": [
        {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Blocks/Glow"]}]}]},
     {"name": "C", "children": [{"name": "Light", "components": [
        {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Blocks/Glow"]}]}]}]},
  {"name": "Still", "components": [{"type": "LightingBlockGroup", "DurationPerBlock": 0}],
   "children": [{"name": "A", "children": [{"name": "Light", "components": [
     {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Blocks/Glow"]}]}]},
     {"name": "B", "children": [{"name": "Light", "components": [
     {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Blocks/Glow"]}]}]}]}]})";

constexpr std::string_view kGlow =
    R"({"shader": "Sightline/LitGreyscale", "properties": {"_Color": "#F2C14E"}})";

// Holds the scene and the one material its renderers share by name. Factor reads the state of a
// block, Group reaches the component that drives it.
class LightingBlockGroupTest : public test::PlayerFixture {
protected:
    LightingBlockGroupTest() {
        // The scene's renderers refer to this material, so it has to be written before a test
        // starts the scene.
        WriteContent("Materials/Blocks/Glow.json", kGlow);
        WriteScene("Lights", kLightingScene);
    }

    float Factor(std::string_view path) {
        SceneObject* object = GetEngine().Find(path);
        // The hidden renderer is inactive and is reached through its active parent instead of by
        // path. Every path that Find does not know ends up here, so the other paths must match the
        // scene text exactly.
        if (!object) object = GetEngine().Find("Groups/A/Light")->FindChild("Hidden");
        const Renderer* renderer = object->GetComponent<Renderer>();
        return MaterialsOf(*renderer)->Material()->GetFloat("_LerpFactor");
    }
    LightingBlockGroup& Group(std::string_view path) {
        return *Object(path).GetComponent<LightingBlockGroup>();
    }
};

TEST_F(LightingBlockGroupTest, GroupsLightInTurnAndTheLastStopsShortOfItsEndValue) {
    Start("Lights");
    LightingBlockGroup& groups = Group("Groups");
    EXPECT_EQ(groups.GroupCount(), 3) << "a child without \"Light\" makes no group";
    EXPECT_FALSE(groups.Enabled()) << "waits for Activate";
    for (const char* light : {"Groups/A/Light", "Groups/B/Light", "Groups/C/Light"})
        EXPECT_EQ(Factor(light), 0.0f) << light << " starts grey";
    // Members of a group are set to 0 at the start. A factor still at 1 shows that this renderer
    // was not collected.
    EXPECT_EQ(Factor("Hidden"), 1.0f) << "an inactive renderer is left out of its group";

    groups.Activate();
    Frames(6);  // a fifth of a second into the first group
    EXPECT_GT(Factor("Groups/A/Light"), 0.0f);
    EXPECT_LT(Factor("Groups/A/Light"), 1.0f);
    EXPECT_EQ(Factor("Groups/B/Light"), 0.0f) << "the next group waits its turn";

    // The current group becomes -1 after the last one. The limit of 120 frames keeps a run that
    // does not finish from looping forever, and the check below then reports it.
    for (int i = 0; i < 120 && groups.CurrentGroup() != -1; ++i) Frames(1);
    EXPECT_EQ(groups.CurrentGroup(), -1);
    EXPECT_FALSE(groups.Enabled()) << "switched off when done";
    EXPECT_FLOAT_EQ(Factor("Groups/A/Light"), 1.0f);
    EXPECT_FLOAT_EQ(Factor("Groups/B/Light"), 1.0f);
    // The curve is straight, so the factor equals the share of the block's time that has passed.
    // The last group keeps what its final step wrote: a step at 0.95 of the time, for example,
    // leaves 0.95. The earlier groups are brought to exactly 1.
    const float last = Factor("Groups/C/Light");
    EXPECT_GT(last, 0.8f);
    EXPECT_LT(last, 1.0f) << "the last group stops as its time is up, before the value at 1";

    // Three frames would be enough for a restarted run to show a current group other than -1 or to
    // pull the first block back from 1.
    groups.Activate();
    Frames(3);
    EXPECT_EQ(groups.CurrentGroup(), -1) << "a second Activate does nothing";
    EXPECT_FLOAT_EQ(Factor("Groups/A/Light"), 1.0f);
}

// With a duration of 0 the share of time passed would be 0 / 0, which is NaN in floating point,
// and a material would keep it. The test asks for two things: the run still ends, and each factor
// stays a number.
TEST_F(LightingBlockGroupTest, AZeroDurationNeverWritesNaN) {
    Start("Lights");
    LightingBlockGroup& still = Group("Still");
    still.Activate();
    for (int i = 0; i < 10 && still.CurrentGroup() != -1; ++i) Frames(1);
    EXPECT_EQ(still.CurrentGroup(), -1) << "runs through its groups";
    for (const char* light : {"Still/A/Light", "Still/B/Light"})
        EXPECT_FALSE(std::isnan(Factor(light))) << light;
}

}  // namespace
}  // namespace sl
