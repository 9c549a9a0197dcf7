/*
 * Checks how a cup fills by caught drops, waters a friendly object and restores its stored state,
 * then how drops splash and how shipped templates work together. The first tests use a generated
 * scene and hand the drop to the cup by a direct call, so amounts follow from known sizes and
 * depths without waiting for a fall. The restore cases fill the preference store before the cup is
 * loaded. The last group lets real frames carry drops from the drip to the landing and back to the
 * pool.
 */
#include "mechanisms/water/water_container.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/level_manager.h"
#include "level/object_spawner.h"
#include "mechanisms/scene_path.h"
#include "mechanisms/water/disappear_when_collide.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/player_fixture.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

// A camera at the origin looking along +z; a cup whose look is a cube of half size 1 at depth
// `cupZ`; a still drop at depth 10 whose box has the given size.
std::string CupScene(float cupZ, float dropSize, const std::string& cupSettings = "") {
    const std::string size = std::to_string(dropSize);
    return R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "nearClipPlane": 0.3}]},
  {"name": "Signals", "children": [{"name": "Full", "active": false}, {"name": "Watered", "active": false}]},
  {"name": "Holder", "children": [
    {"name": "Cup", "position": [0, 0, )" +
           std::to_string(cupZ) + R"(], "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
       {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": 0.5},
       {"type": "WaterContainer", "triggersWhenFull": ["Signals/Full"], "triggersWhenWatering": ["Signals/Watered"],
        "FloatingObject": "Holder/Cup/Leaf", "FloatingStart": "Holder/Cup/Low", "FloatingEnd": "Holder/Cup/High",
        "Effect": "template:Burst")" +
           (cupSettings.empty() ? "" : ", " + cupSettings) + R"(}],
     "children": [{"name": "Look", "scale": [2, 2, 2], "components": [{"type": "MeshRenderer", "mesh": "Cube"}]},
       {"name": "WaterFullDialogue"}, {"name": "Low", "position": [0, -1, 0]}, {"name": "High", "position": [0, 1, 0]},
       {"name": "Leaf", "position": [5, 5, 5]}]}]},
  {"name": "Drop", "tag": "WaterDrop", "position": [0, 0, 10], "components": [
     {"type": "BoxCollider", "size": [)" +
           size + ", " + size + ", " + size + R"(]},
     {"type": "QuilloController", "FixedGrounded": true}]},
  {"name": "Rose", "tag": "Friendly", "position": [30, 0, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}]})";
}

class WaterContainerTest : public test::PlayerFixture {
protected:
    SceneObject& Any(std::string_view path) { return test::AnyObject(GetEngine(), path); }
    // Written before a scene is loaded, because the cup's Effect names this template. Its copies
    // become roots called Burst, which `Bursts` counts.
    WaterContainerTest() { WriteTemplate("Burst", R"({"version": 1, "object": {"name": "Burst"}})"); }

    void Load(float cupZ, float dropSize, const std::string& cupSettings = "") {
        WriteScene("Cup", CupScene(cupZ, dropSize, cupSettings));
        Start("Cup");
        Frames(1);
        cup = Any("Holder/Cup").GetComponent<WaterContainer>();
        // Found by tag because controllers rename their objects as they wake, so the path from the
        // scene text would not do.
        SceneObject* dropObject = GetEngine().FindWithTag("WaterDrop");
        ASSERT_TRUE(dropObject);
        drop = dropObject->GetComponent<QuilloController>();
        ASSERT_TRUE(cup && drop);
    }
    // Calls the cup's handler directly, with no physical contact needed. One drop can therefore be
    // caught again and again, adding the same share each time until the cup is full.
    void Catch() { cup->OnChrEnter(Ref<QuilloController>(drop)); }
    bool Shown(const char* path) { return Any(path).ActiveSelf(); }
    /// Root objects of the running scene with this name.
    std::vector<SceneObject*> Roots(std::string_view name) {
        std::vector<SceneObject*> found;
        const Scene& scene = *GetEngine().Scenes().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            if (scene.Root(i).Name() == name) found.push_back(&scene.Root(i));
        return found;
    }
    int Bursts() { return static_cast<int>(Roots("Burst").size()); }

    WaterContainer* cup = nullptr;
    QuilloController* drop = nullptr;
};

struct ShareCase {
    const char* name;
    float cupZ;
    float dropSize;
    float amount;
};

class DropShareTest : public WaterContainerTest, public testing::WithParamInterface<ShareCase> {};

// An apparent width is size divided by depth, and the drop is at depth 10. A drop of size 1 gives
// 1/10 and the cup, of size 2 at depth 10, gives 2/10, so the ratio is 0.5 and its cube, the
// share, is 0.125. At depth 20 the cup also looks 1/10 wide, and one such drop fills it.
TEST_P(DropShareTest, ADropAddsItsApparentVolumeAgainstTheCupsApparentSize) {
    const ShareCase& c = GetParam();
    Load(c.cupZ, c.dropSize);
    Catch();
    EXPECT_NEAR(cup->Amount(), c.amount, 1e-5f);
}

// The cup's look has half size 1, so at depth 0.7 it reaches from -0.3 to 1.7 and crosses the near
// plane at 0.3. There, as behind the camera, a drop must add nothing.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DropShareTest,
    testing::Values(ShareCase{"AsWideAndHighAsTheCup", 10, 2, 1}, ShareCase{"HalfAsWide", 10, 1, 0.125f},
                    ShareCase{"CupTwiceAsFar", 20, 1, 1}, ShareCase{"CupNearThePlane", 0.7f, 1, 0},
                    ShareCase{"CupBehindTheCamera", -10, 1, 0}),
    [](const testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

TEST_F(WaterContainerTest, TheDropThatFillsItMakesItFullOnceAndLaterDropsChangeNothing) {
    Load(10, 1);
    // Kept as a reference, because filling the cup moves the leaf out from under it and the old
    // path stops matching.
    SceneObject& leaf = Any("Holder/Cup/Leaf");
    for (int i = 0; i < 7; ++i) Catch();
    EXPECT_NEAR(cup->Amount(), 0.875f, 1e-5f);
    EXPECT_TRUE(leaf.ActiveSelf()) << "the floating object shows as the cup fills";
    // Low and High are at heights -1 and 1, so seven drops of 0.125 put the leaf at -1 + 2 * 0.875
    // = 0.75.
    EXPECT_NEAR(leaf.GetTransform().Position().y, 0.75f, 1e-4f);
    EXPECT_FALSE(Shown("Signals/Full"));
    Catch();
    EXPECT_EQ(cup->Amount(), 1.0f) << "clamped to exactly 1";
    EXPECT_TRUE(Shown("Signals/Full"));
    EXPECT_TRUE(Shown("Holder/Cup/WaterFullDialogue"));
    EXPECT_EQ(Bursts(), 1);
    EXPECT_EQ(leaf.Parent(), &Any("Holder")) << "it floats free beside the cup";
    // The scene gives the leaf no components, so this one was added on the way to floating free.
    EXPECT_TRUE(leaf.GetComponent<PseudoPerspective>());

    Any("Signals/Full").SetActive(false);
    Catch();
    EXPECT_EQ(cup->Amount(), 1.0f);
    EXPECT_FALSE(Shown("Signals/Full")) << "full fires once";
    EXPECT_EQ(Bursts(), 1);
}

TEST_F(WaterContainerTest, AFullCupWatersOnlyAFriendlyObjectAndEmptiesAsItSwitchesOff) {
    // At size 2 a single catch fills the cup, so each visit below meets a cup that is either empty
    // or full.
    Load(10, 2);
    Any("Rose").GetTransform().SetPosition(Vec3(0, 0, 10));
    Frames(2);
    EXPECT_FALSE(Shown("Signals/Watered")) << "an empty cup waters nothing";
    // The rose goes away before the cup or its tag changes, so each later visit begins a new
    // contact and is judged by the state of that moment.
    Any("Rose").GetTransform().SetPosition(Vec3(30, 0, 0));
    Frames(2);
    Catch();
    ASSERT_EQ(cup->Amount(), 1.0f);
    Any("Rose").SetTag("Untagged");
    Any("Rose").GetTransform().SetPosition(Vec3(0, 0, 10));
    Frames(2);
    EXPECT_FALSE(Shown("Signals/Watered"));
    EXPECT_TRUE(cup->Enabled());
    Any("Rose").GetTransform().SetPosition(Vec3(30, 0, 0));
    Frames(2);
    Any("Rose").SetTag("Friendly");
    Any("Rose").GetTransform().SetPosition(Vec3(0, 0, 10));
    Frames(2);
    EXPECT_TRUE(Shown("Signals/Watered"));
    EXPECT_FALSE(cup->Enabled());
    EXPECT_EQ(cup->Amount(), 0.0f);
    EXPECT_FALSE(Shown("Holder/Cup/WaterFullDialogue"));
}

// What a snapshot file may put under the cup's keys, and what the cup takes of it.
struct StoredCase {
    const char* name;
    const char* position;
    const char* scale;
    float mass;
    bool applied;
};

class CupRestoreTest : public WaterContainerTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(CupRestoreTest, TakesOnlyStoredValuesThatCanBeAPlaceAScaleAndAMass) {
    const StoredCase& c = GetParam();
    WriteScene("Empty", R"({"version": 1, "objects": [{"name": "Nothing"}]})");
    // An empty scene runs while the store is filled, so the values are in place before there is a
    // cup to read them.
    Start("Empty");
    PrefStore& store = Prefs();
    store.SetString("CupPosition", c.position);
    store.SetString("CupScale", c.scale);
    store.SetFloat("CupMass", c.mass);
    // The full flag is sound in every case, so the cup comes back full even when place, scale and
    // mass are refused.
    store.SetInt("CupFull", 1);
    Load(10, 1, R"("SavePlayerPrefs": true)");
    const Transform& tm = Any("Holder/Cup").GetTransform();
    const float mass = Any("Holder/Cup").GetComponent<Rigidbody>()->Mass();
    EXPECT_EQ(cup->Amount(), 1.0f);
    EXPECT_FALSE(Shown("Signals/Full")) << "a restored full cup fires nothing";
    // The path still finds the leaf, so it stayed under the cup, unlike after a filling by drops,
    // and it is hidden.
    EXPECT_FALSE(Shown("Holder/Cup/Leaf"));
    if (c.applied) {
        EXPECT_EQ(tm.Position(), Vec3(1, 2, 3));
        EXPECT_EQ(tm.LocalScale(), Vec3(0.5f));
        EXPECT_EQ(mass, 2.0f);
    } else {
        EXPECT_EQ(tm.Position(), Vec3(0, 0, 10));
        EXPECT_EQ(tm.LocalScale(), Vec3(1));
        EXPECT_EQ(mass, 0.5f);
    }
}

// 1e39 is beyond the largest float, about 3.4e38, and a null component is no number, so neither
// can give a vector. Other cases try cut-off text, a bare word, an array in place of an object, an
// object without members and a scale with a zero side. The masses 0, -1, NaN and infinity are
// refused as well, which leaves finite values above 0.
INSTANTIATE_TEST_SUITE_P(
    Values, CupRestoreTest,
    testing::Values(
        StoredCase{"Sound", R"({"x":1.0,"y":2.0,"z":3.0})", R"({"x":0.5,"y":0.5,"z":0.5})", 2, true},
        StoredCase{"Empty", "", "", 0, false}, StoredCase{"Unreadable", "{\"x\":1.0", "half", -1, false},
        StoredCase{"BeyondFloats", R"({"x":1e39,"y":0,"z":0})", R"({"x":null,"y":1,"z":1})",
                   std::numeric_limits<float>::quiet_NaN(), false},
        StoredCase{"InfiniteMass", "[1, 2, 3]", "{}", std::numeric_limits<float>::infinity(), false},
        StoredCase{"FlatScale", "", R"({"x":0.0,"y":1.0,"z":1.0})", 0, false}),
    [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// A splash of three children tells where a drop fell; the drop goes back to its pool.
TEST_F(WaterContainerTest, ADropSplashesByWhatItLandedOnAndLeaves) {
    WriteTemplate("Splash", R"({"version": 1, "object": {"name": "Splash", "children": [
      {"name": "Ground"}, {"name": "Empty"}, {"name": "Water"}]}})");
    WriteScene("Drops", R"({"version": 1, "objects": [
      {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
      {"name": "Ground", "layer": "Platforms", "components": [{"type": "BoxCollider"}, {"type": "PseudoPerspective"}]},
      {"name": "Cup", "layer": "MovingPlatforms", "components": [{"type": "BoxCollider"}, {"type": "PseudoPerspective"},
         {"type": "WaterContainer"}]},
      {"name": "Drop", "tag": "WaterDrop", "position": [3, 4, 0],
       "components": [{"type": "DisappearWhenCollide", "CollideEffect": "template:Splash"}]}]})");
    Start("Drops");
    Frames(1);
    SceneObject& drop = Any("Drop");
    auto* disappear = drop.GetComponent<DisappearWhenCollide>();
    auto* ground = Any("Ground").GetComponent<PseudoPerspective>();
    auto* cupPP = Any("Cup").GetComponent<PseudoPerspective>();
    ASSERT_TRUE(disappear && ground && cupPP);

    struct Landing {
        PseudoPerspective* on;
        int shown;  // -1: none
    };
    // `shown` is the index of the child expected active: 0 for plain ground, 1 for the cup, which
    // has caught nothing and counts as empty. With no platform it is -1, which matches no index,
    // so all three children must be hidden.
    for (const Landing& l : {Landing{ground, 0}, Landing{cupPP, 1}, Landing{nullptr, -1}}) {
        // The pass before gave the drop back and left it inactive, so it has to be switched on and
        // placed again for the next landing.
        drop.SetActive(true);
        drop.GetTransform().SetPosition(Vec3(3, 4, 0));
        disappear->OnCollideWithPlatform(Ref<PseudoPerspective>(l.on));
        Frames(2);
        EXPECT_FALSE(drop.ActiveSelf()) << "the drop is given back";
        const std::vector<SceneObject*> splashes = Roots("Splash");
        // The first pass creates the splash; the later ones must find that single root again, now
        // showing a different child or none.
        ASSERT_EQ(splashes.size(), 1u) << "one splash, reused";
        SceneObject* splash = splashes.front();
        EXPECT_TRUE(splash->ActiveSelf());
        EXPECT_EQ(splash->GetTransform().Position(), Vec3(3, 4, 0));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(splash->Child(i).ActiveSelf(), i == l.shown) << i;
    }
}

}  // namespace
}  // namespace sl

namespace sl {
namespace {

// The shipped cup under the shipped drip, on ground that takes drops: drops that land in the cup
// through the projection fill it.
class CupUnderDripTest : public test::PlayerFixture {
protected:
    CupUnderDripTest() {
        for (const char* file :
             {"Audio/Sfx", "Materials", "Templates/Cup.json", "Templates/CupHandle.json",
              "Templates/WaterDrop.json", "Templates/WaterSplash.json", "Templates/CupFullBurst.json",
              "Templates/DropSpawner.json", "Templates/Platform.json"})
            UseShipped(file);
    }
};

TEST_F(CupUnderDripTest, DropsLandingInTheCupFillIt) {
    WriteScene("Drip", R"({"version": 1, "objects": [
      {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -12],
       "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5.5}],
       "children": [{"name": "Seen", "tag": "CullingCam", "components": [{"type": "Camera", "cullingMask": ["Default"],
         "orthographic": true, "orthographicSize": 5.5}]}]},
      {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [20, 1, 3],
       "components": [{"type": "PseudoPerspective", "ExceptTargetTags": ["WaterDrop"]}]},
      {"name": "Drip", "template": "DropSpawner", "position": [0, 4, 0]},
      {"name": "Props", "children": [{"name": "Cup", "template": "Cup", "position": [0.2, 0, 0],
         "components": [{"type": "WaterContainer", "SavePlayerPrefs": false}]}]}]})");
    Start("Drip");
    WaterContainer* cup = test::AnyObject(GetEngine(), "Props").GetComponentInChildren<WaterContainer>();
    ASSERT_TRUE(cup);
    // The first wait is for any water at all, at most 60 frames or 2 s, and the second for a full
    // cup, at most 600 frames or 20 s. The limits turn a cup that stays dry into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 60 && cup->Amount() == 0.0f; ++i) Frames(1);
    EXPECT_GT(cup->Amount(), 0.0f) << "a drop landed in the cup";
    for (int i = 0; i < 600 && cup->Amount() < 1.0f; ++i) Frames(1);
    EXPECT_EQ(cup->Amount(), 1.0f);
}

// Under update culling a drop made out of sight stays still until it is seen, so a drip that
// copied a new drop at every interval would pile them up while nobody looks. The level manager is
// off: only its culling settings are read here, and its start would look for a whole player.
TEST_F(CupUnderDripTest, ADripOutOfSightKeepsOneDropAndRecyclesItOnceSeen) {
    // The drip hangs at x 40 while the camera stands at x 0 with a half height of 5.5, so the tap
    // is out of view. The level bounds reach from -100 to 100 in x, so it is still inside the
    // level.
    WriteScene("Drip", R"({"version": 1, "objects": [
      {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
      {"name": "Level_2", "components": [{"type": "LevelManager", "enabled": false, "UseUpdateCulling": true,
         "LevelBounds": {"center": [0, 0, 0], "size": [200, 50, 60]}}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -12],
       "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5.5}]},
      {"name": "Ground", "template": "Platform", "position": [40, -0.5, 0], "scale": [20, 1, 3],
       "components": [{"type": "PseudoPerspective", "ExceptTargetTags": ["WaterDrop"]}]},
      {"name": "Drip", "template": "DropSpawner", "position": [40, 4, 0]}]})");
    Start("Drip");
    Engine& engine = GetEngine();
    // Counts roots whose names begin with the spawner's name and an underscore; the spawner
    // itself, named Drip, does not match.
    const auto drops = [&engine] {
        int count = 0;
        const Scene& scene = *engine.Scenes().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            count += scene.Root(i).Name().starts_with("Drip_") ? 1 : 0;
        return count;
    };
    Frames(150);
    EXPECT_EQ(drops(), 1) << "unseen, the one drop waits at the tap";

    test::AnyObject(engine, "Main Camera").GetTransform().SetPosition(Vec3(40, 2, -12));
    const ObjectSpawner* drip = test::AnyObject(engine, "Drip").GetComponent<ObjectSpawner>();
    ASSERT_TRUE(drip);
    // Counts frames in which the pool holds a drop, not drops. The pool is looked at after every
    // frame because the next spawn takes the drop out again, so a single look at the end could
    // find it empty.
    int givenBack = 0;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        givenBack += drip->objectsRecycled.empty() ? 0 : 1;
    }
    EXPECT_GT(givenBack, 0) << "seen, it falls, lands and comes back to the pool";
    EXPECT_EQ(drops(), 1) << "and is the drop spawned again";
}

}  // namespace
}  // namespace sl
