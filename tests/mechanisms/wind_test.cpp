#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "level/shipped_player_level.h"
#include "mechanisms/balloon/balloon.h"
#include "mechanisms/wind/custom_wind_zone.h"
#include "mechanisms/wind/force_field.h"
#include "mechanisms/wind_level.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// The shipped player standing in a sideways zone of no strength (so it stays put) and below an
// upward zone that weakens with height; the zones are named for the player's proxy.
constexpr std::string_view kPlayerObjects = R"(
  {"name": "Winds", "children": [
    {"name": "Player", "position": [-2, 1, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
      {"type": "CustomWindZone", "inflenceCharacter": true, "forceStep": 0}]}]},
  {"name": "Updrafts", "children": [
    {"name": "Player", "position": [12, 2, 0], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
      {"type": "CustomWindZone", "inflenceCharacter": true, "forceStep": 1, "forceDir": [0, 1, 0],
       "useProcedure": true}]}]})";

class WindZoneTest : public test::ShippedPlayerLevel {
protected:
    WindZoneTest() : ShippedPlayerLevel({}) { WriteScene("Level_1", test::WindLevel(kPlayerObjects)); }

    CustomWindZone& Zone(std::string_view path) { return *Object(path).GetComponent<CustomWindZone>(); }
    /// Frames until the zone lets its character go; -1 when it still holds it after `limit`.
    int FramesUntilReleased(CustomWindZone& zone, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!zone.HeldCharacter()) return i;
        }
        return -1;
    }
};

TEST_F(WindZoneTest, HoldsThePlayerInsideAndLetsGoWhenItsObjectOrComponentIsSwitchedOff) {
    StartAndLand();
    CustomWindZone& zone = Zone("Winds/Player");
    ASSERT_EQ(zone.HeldCharacter(), controller);
    EXPECT_EQ(controller->WindZoneRefCount(), 1);
    EXPECT_EQ(controller->WindZone.Get(), &zone);

    // No exit comes from a switched-off zone: it must release by itself.
    zone.Object().SetActive(false);
    EXPECT_EQ(controller->WindZoneRefCount(), 0);
    EXPECT_EQ(controller->WindZone.Get(), nullptr);

    zone.Object().SetActive(true);
    Frames(3);
    EXPECT_EQ(controller->WindZoneRefCount(), 1) << "back on, it takes the player again";

    // Contacts still reach a switched-off component: it must not take the player back.
    zone.SetEnabled(false);
    Frames(5);
    EXPECT_EQ(zone.HeldCharacter(), nullptr);
    EXPECT_EQ(controller->WindZoneRefCount(), 0);
    zone.SetEnabled(true);
    Frames(3);
    EXPECT_EQ(controller->WindZoneRefCount(), 1);
}

TEST_F(WindZoneTest, APauseNeitherReleasesNorPushesAndALostContactCountsOnlyFramesWithAPhysicsStep) {
    StartAndLand();
    CustomWindZone& zone = Zone("Winds/Player");
    ASSERT_EQ(zone.HeldCharacter(), controller);

    // Paused, no physics step brings a stay: the player inside is still held, but not pushed, or
    // the pushes would all land on the first frame after.
    zone.forceStep = 0.5f;
    game->Pause(true, false, false);
    ASSERT_TRUE(game->Paused());
    Frames(1);
    const Vec2 force = controller->ExternalForce();
    Frames(30);
    EXPECT_EQ(zone.HeldCharacter(), controller);
    EXPECT_EQ(controller->WindZoneRefCount(), 1);
    EXPECT_NEAR(glm::distance(controller->ExternalForce(), force), 0, 1e-5f);
    zone.forceStep = 0;
    game->UnPause(true, false, false);
    Frames(2);

    // A proxy switched off sends no exit; the watch lets it go once its stays stop.
    controller->ColliderProxy()->SetEnabled(false);
    const int frames = FramesUntilReleased(zone, 10);
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);
    EXPECT_EQ(controller->WindZoneRefCount(), 0);
}

TEST_F(WindZoneTest, AnUpdraftWeakensWithTheHeightOfTheFeetAndFloatsThePlayerWhereItBalancesGravity) {
    StartAndLand();
    CustomWindZone& zone = Zone("Updrafts/Player");
    Transform& tm = controller->GetTransform();
    struct Row {
        float feet;
        float push;
    };
    for (const Row row : {Row{-1, 1}, Row{0, 1}, Row{2, 0.5f}, Row{3, 0.25f}, Row{4, 0}, Row{6, 0}}) {
        tm.SetPosition(Vec3(12, row.feet, 0));
        EXPECT_NEAR(zone.CharacterForce(*controller), row.push, 1e-4f) << "feet at " << row.feet;
    }

    // Walked in, the player rises to where the push (1 a frame at the bottom) meets gravity (0.5).
    tm.SetPosition(Vec3(12, 0, 0));
    Frames(90);
    EXPECT_EQ(zone.HeldCharacter(), controller);
    EXPECT_NEAR(tm.Position().y, 2.0f, 0.6f);
    // Feet above the zone: an updraft does not hold the player.
    tm.SetPosition(Vec3(12, 4.5f, 0));
    Frames(3);
    EXPECT_EQ(zone.HeldCharacter(), nullptr);
}

// Bare pieces: the goal pose looks along +z from the origin; the zone's renderer spans depth 9 to 11.
constexpr std::string_view kBareScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English", "InLevelRunning": true}]},
  {"name": "Goal", "tag": "FollowTargetProxy"},
  {"name": "Player", "tag": "Player", "position": [0, 0, 10]},
  {"name": "Zone", "position": [0, 0, 10], "scale": [1, 1, 2], "components": [
    {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "BoxCollider", "isTrigger": true},
    {"type": "CustomWindZone", "usePerspective": true, "forceStep": 0.1}]},
  {"name": "FieldAll", "position": [0, 0, 40], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]},
    {"type": "ForceField", "Target": "../Body", "Force": [4, 3], "Range": [2, 2]}]},
  {"name": "FieldZ", "position": [0, 0, 60], "components": [
    {"type": "ForceField", "Force": [4, 3], "Range": [2, 2], "Axis": "FA_Z"}]},
  {"name": "FieldNoRange", "position": [0, 0, 80], "components": [{"type": "ForceField", "Force": [4, 3]}]},
  {"name": "FieldSlow", "position": [0, 0, 100], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [10, 10, 10]},
    {"type": "ForceField", "Target": "../Body", "Force": [0.1, 0], "Range": [50, 50]}]},
  {"name": "Body", "position": [1, 0, 100], "components": [
    {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "useGravity": false}]}]})";

class WindPiecesTest : public test::ShippedPlayerLevel {
protected:
    WindPiecesTest() : ShippedPlayerLevel({}) { WriteScene("Bare", kBareScene); }
};

TEST_F(WindPiecesTest, PerspectiveScalesTheForceByThePlayersDepthOutsideTheZonesRange) {
    Start("Bare");
    CustomWindZone& zone = *Object("Zone").GetComponent<CustomWindZone>();
    Transform& player = Object("Player").GetTransform();
    struct Row {
        float depth;
        float force;
    };
    // Inside the range: as given; beyond it: 1 per unit past the zone's centre; nearer: less, not below 0.
    for (const Row row : {Row{10.5f, 0.1f}, Row{11.5f, 1.6f}, Row{9, 0}, Row{8, 0}, Row{12, 2.1f}}) {
        player.SetPosition(Vec3(0, 0, row.depth));
        EXPECT_NEAR(zone.CalcPerspectiveForce(0.1f), row.force, 1e-5f) << "player at depth " << row.depth;
    }
    zone.usePerspective = false;
    EXPECT_FLOAT_EQ(zone.CalcPerspectiveForce(0.1f), 0.1f);
    zone.usePerspective = true;
    Object("Goal").SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(zone.CalcPerspectiveForce(0.1f), 0.1f) << "without a goal pose the force is left alone";
}

TEST_F(WindPiecesTest, AForceFieldPushesAwayFromItsCentreFallingOffToItsRange) {
    Start("Bare");
    const ForceField& all = *Object("FieldAll").GetComponent<ForceField>();
    const ForceField& onlyZ = *Object("FieldZ").GetComponent<ForceField>();
    const ForceField& noRange = *Object("FieldNoRange").GetComponent<ForceField>();
    struct Row {
        const ForceField* field;
        Vec3 offset;
        Vec3 push;
    };
    const Row rows[] = {
        {&all, {1, 0, 0}, {2, 0, 3}},     {&all, {2, 0, 0}, {0, 0, 3}},
        {&all, {0, 5, 0}, {4, 0, 3}},     {&all, {-1, 0, -1.5f}, {-2, 0, -0.75f}},
        {&all, {3, 0, 2}, {0, 0, 0}},     {&onlyZ, {1, 0, 1}, {0, 0, 1.5f}},
        {&noRange, {0, 0, 0}, {0, 0, 0}}, {&noRange, {1, 0, 1}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        const Vec3 push = row.field->PushAt(row.offset);
        EXPECT_NEAR(glm::distance(push, row.push), 0, 1e-5f)
            << row.field->Object().Name() << " at " << row.offset.x << ", " << row.offset.z << " gave "
            << push.x << ", " << push.z;
    }
}

TEST_F(WindPiecesTest, AForceFieldHoldsItsPushWhilePausedAndStopsTheBodyLeaving) {
    Start("Bare");
    GameManager& game = *GameManager::Instance();
    Rigidbody& body = *Object("Body").GetComponent<Rigidbody>();
    const ForceField& field = *Object("FieldSlow").GetComponent<ForceField>();
    Frames(2);
    ASSERT_TRUE(field.InRange());
    EXPECT_GT(body.Velocity().x, 0);

    game.Pause(false, false, false);
    ASSERT_TRUE(game.Paused());
    const Vec3 held = body.Velocity();
    Frames(5);
    EXPECT_NEAR(glm::distance(body.Velocity(), held), 0, 1e-5f) << "no push while paused";
    game.UnPause(false, false, false);
    Frames(1);
    EXPECT_GT(body.Velocity().x, held.x);

    body.GetTransform().SetPosition(Vec3(20, 0, 100));
    Frames(2);
    EXPECT_FALSE(field.InRange());
    EXPECT_NEAR(glm::length(body.Velocity()), 0, 1e-5f);
}

}  // namespace
}  // namespace sl
