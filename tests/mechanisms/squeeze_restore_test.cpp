/*
 * Runs a small scene in which a walker's proxy is moved into a trigger volume, and checks how a
 * squeezed body grows back. The helpers move the walker in and out and advance frames so that
 * contacts are noticed. The test is one ordered story: a touch without a squeeze, a squeeze
 * without permission, then the restore with its trigger array, its hold and its end. Each step
 * starts from the state the one before it left, so the steps cannot be reordered freely.
 */
#include "mechanisms/blocks/squeeze_restore.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/player_fixture.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

// "Body" can be squeezed and grows back only while allowed; "Walker" is a walker's proxy under
// its controller; "Lamp" shows that the restore's trigger array fired.
constexpr std::string_view kSqueezeScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20], "components": [{"type": "Camera"}]},
  {"name": "Floor", "layer": "Platforms", "position": [0, -0.5, 0], "components": [
     {"type": "BoxCollider", "size": [40, 1, 4]}]},
  {"name": "Body", "position": [0, 0, 0], "components": [
     {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1]},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
     {"type": "QuilloController", "PlatformMask": ["Platforms"], "AllowSqueezeRestore": false,
      "SqueezeRestoreCurve": [[0, 0.05], [1, 0.05]], "CheckBelowRayOffset": 0.5,
      "CheckBelowRayLength": 0.6}]},
  {"name": "Restore", "position": [10, 1, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
     {"type": "SqueezeRestore", "Controller": "Body", "triggersWhenRestore": ["Lamps/Lamp"]}]},
  {"name": "Lamps", "children": [{"name": "Lamp", "active": false}]},
  {"name": "Walker", "tag": "Friendly", "position": [0, -50, 0], "components": [{"type": "QuilloController", "enabled": false}],
   "children": [{"name": "Proxy", "layer": "ChrProxy", "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]},
     {"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}]}]})";

class SqueezeRestoreTest : public test::PlayerFixture {
protected:
    SqueezeRestoreTest() { WriteScene("Squeeze", kSqueezeScene); }

    // Controllers rename their objects as they wake: both are found by other means.
    SceneObject& Walker() { return *GetEngine().FindWithTag("Friendly"); }
    // The lamp starts inactive, so it is reached through its active parent instead of by its own
    // path.
    SceneObject& Lamp() { return *Object("Lamps").FindChild("Lamp"); }
    // The target is the centre of Restore's 2-unit trigger box, and the child proxy moves along
    // with the walker. Two frames pass so that the contact is seen before the caller checks
    // anything.
    void Touch() {
        Walker().GetTransform().SetPosition(Vec3(10, 1, 0));
        Frames(2);
    }
    void Leave() {
        Walker().GetTransform().SetPosition(Vec3(0, -50, 0));
        Frames(2);
    }
};

TEST_F(SqueezeRestoreTest, ATouchGrowsASqueezedBodyBackOnceAndHoldsItInPlace) {
    Start("Squeeze");
    Frames(5);
    auto& restore = *Object("Restore").GetComponent<SqueezeRestore>();
    ASSERT_TRUE(restore.Controller);
    QuilloController& body = *restore.Controller.Get();
    Transform& tm = body.GetTransform();
    const Vec3 home = tm.Position();

    Touch();
    EXPECT_FALSE(restore.Restoring()) << "an unsqueezed body is left alone";
    EXPECT_FALSE(Lamp().ActiveSelf());
    Leave();

    body.SqueezeVertical(5.0f);
    Frames(1);
    const float squeezed = tm.LocalScale().y;
    // Guards the rest of the test: without a real squeeze the later growth to 1 would prove
    // nothing.
    ASSERT_LT(squeezed, 0.9f);
    Frames(5);
    EXPECT_FLOAT_EQ(tm.LocalScale().y, squeezed) << "no growth before the volume allows it";

    Touch();
    EXPECT_TRUE(restore.Restoring());
    EXPECT_TRUE(body.AllowSqueezeRestore);
    EXPECT_TRUE(Lamp().ActiveSelf()) << "the trigger array fires as the restore starts";
    // Switched off by hand so that a second firing would show; the walker then leaves and returns
    // to give it the chance.
    Lamp().SetActive(false);
    Leave();
    Touch();
    EXPECT_FALSE(Lamp().ActiveSelf()) << "once per restore";

    tm.SetPosition(home + Vec3(3, 0, 0));
    Frames(1);
    EXPECT_TRUE(ApproxEqual(tm.Position(), home)) << "held where it woke";

    // The limit of 120 frames ends the wait even if the restore never finishes; the next check
    // then fails instead of the test hanging.
    for (int i = 0; i < 120 && restore.Restoring(); ++i) Frames(1);
    EXPECT_FALSE(restore.Restoring());
    EXPECT_NEAR(tm.LocalScale().y, 1.0f, 1e-4f) << "grown back whole";
    EXPECT_FALSE(body.AllowSqueezeRestore) << "and no longer allowed to grow";
}

}  // namespace
}  // namespace sl
