/*
 * Plays hazards, enemies, health and portals and checks who is hurt, how often, and when things
 * recover. Level_1 has the shipped player, whose hits, deaths and respawns run over real frames
 * after BeginLevel, while Pieces has bare bodies and is started directly. A hit makes the player's
 * proxy layer ignore the hazard's layer at once and kills only later, so the tests read
 * HazardsIgnored as the sign of a hit and IsDead as its outcome.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/enemy.h"
#include "level/give_damage_to_player.h"
#include "level/health.h"
#include "level/shipped_player_level.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/physics/physics.h"
#include "platform/render/material_list.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// The shipped player and hazard on the ground, a fixed checkpoint to come back to, an enemy with
// its portal off to the right, and spare hazards switched on over the player by the tests.
const std::string kLevel = test::ShippedPlayerScene(
    R"(  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [40, 1, 3]},
  {"name": "Spikes", "template": "Hazard", "position": [-4, 0.5, 0]},
  {"name": "SideOn", "template": "Hazard", "active": false, "position": [0, 1, 0], "rotation": [0, 90, 0],
   "scale": [2, 2, 2]},
  {"name": "SideOnCounts", "template": "Hazard", "active": false, "position": [0, 1, 0],
   "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"type": "GiveDamageToPlayer", "IgonoreRight": false}]},
  {"name": "Resting", "template": "Hazard", "active": false, "position": [0, 1, 0], "scale": [2, 2, 2]},
  {"name": "Foe", "template": "Enemy", "position": [10, 0, 0],
   "children": [{"name": "Body", "components": [{"type": "Enemy", "DamageForce": [3, 7]}]}]})");

// Bodies for health alone, and enemies the size of the portal or not.
constexpr std::string_view kPieces = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Crate", "scale": [-1, 1, 1], "components": [
     {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Level/Clay"]},
     {"type": "Health", "InitialHealth": 12, "ScaleLevels": [{"health": 10, "scale": 0.9},
        {"health": 6, "scale": 0.6}, {"health": 3, "scale": 0.3}]}]},
  {"name": "Barrel", "components": [{"type": "Health", "InitialHealth": 3, "CanBeDestroyed": true,
     "PointsWhenDestroyed": 25, "DestroyEffect": "template:Burst"}]},
  {"name": "Portal", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
     {"type": "EnemyPortal", "Enemy": "../Kept", "RespawnDelay": 0.5}]},
  {"name": "Kept", "active": false, "position": [8, 0, 0], "layer": "Enemies", "children": [{"name": "Proxy"}]},
  {"name": "Fits", "layer": "Enemies", "position": [5, 0, 0], "scale": [1, 1.0009, 1],
   "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
   "children": [{"name": "Proxy", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "TooTall", "layer": "Enemies", "position": [-5, 0, 0], "scale": [1, 1.001, 1],
   "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
   "children": [{"name": "Proxy", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Walker", "tag": "Player", "position": [0, 0, -5],
   "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}],
   "children": [{"name": "Proxy", "components": [{"type": "BoxCollider", "isTrigger": true}]}]}]})";

class HazardTest : public test::ShippedPlayerLevel {
protected:
    HazardTest() : ShippedPlayerLevel({"Hazard", "Enemy"}) {
        WriteTemplate("Burst", R"({"version": 1, "object": {"name": "Burst"}})");
        WriteScene("Level_1", kLevel);
        WriteScene("Pieces", kPieces);
        WriteScene("StartScreen", R"({"version": 1, "objects": [{"name": "Ground"}]})");
    }

    void BeginLevel() {
        StartAndLand();
        // A fatal failure inside StartAndLand returns from that function alone; without this check
        // the next line could use a level that was not set.
        if (HasFatalFailure()) return;
        level->OnPlayerDie.Add([this] { ++deaths; });
    }
    SceneObject& Root(std::string_view name) {
        Scene* scene = GetEngine().Scenes().ActiveScene();
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (scene->Root(i).Name() == name) return scene->Root(i);
        }
        throw std::runtime_error("no such root");
    }
    // The ignore flag belongs to a pair of layers, not to one hazard, so it answers for everything
    // on the Hazards layer together. It turns true at a hit and false when the ignore time ends.
    bool HazardsIgnored() {
        const LayerTable& layers = GetEngine().Layers();
        return Physics::GetIgnoreLayerCollision(layers.Index("ChrProxy"), layers.Index("Hazards"));
    }
    /// A spare hazard switched on over the standing player; true when it killed within a second.
    bool KilledBy(std::string_view name) {
        Root(name).SetActive(true);
        Frames(25);
        const bool dead = player->BehaviorState().IsDead;
        Root(name).SetActive(false);
        return dead;
    }

    int deaths = 0;
};

TEST_F(HazardTest, AHazardThrowsThePlayerUpKillsItOnceAndTheCheckpointBringsItBack) {
    BeginLevel();
    Key("Left", true);
    // Stops as soon as the hit shows, before the half second is over, so that the throw and the
    // pending kill can still be seen. The 60 frames bound the walk of four units in case the
    // hazard is missed.
    for (int i = 0; i < 60 && !HazardsIgnored(); ++i) Frames(1);
    Key("Left", false);
    ASSERT_TRUE(HazardsIgnored()) << "the walk reaches the hazard";
    EXPECT_GT(controller->Speed().y, 5) << "thrown up";
    EXPECT_FALSE(player->BehaviorState().IsDead) << "the kill waits half a second";

    Frames(16);
    EXPECT_TRUE(player->BehaviorState().IsDead);
    EXPECT_EQ(deaths, 1);
    Frames(45);
    EXPECT_FALSE(player->BehaviorState().IsDead) << "respawned after the level's delay";
    EXPECT_NEAR(player->GetTransform().Position().x, 0, 0.05);

    // Back at the hazard within the ignore time, the player walks through it.
    player->GetTransform().SetPosition(Vec3(-4, 0, 0));
    // 16 + 45 + 20 = 81 frames after the hit, the 4.5 s are not over yet, so standing at x = -4
    // does no harm and the death count stays 1.
    Frames(20);
    EXPECT_FALSE(player->BehaviorState().IsDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(HazardsIgnored());
    player->GetTransform().SetPosition(Vec3(0, 0, 0));
    // The player waits at x = 0, clear of the hazard, because the layers meet again during this
    // wait: 81 + 60 = 141 frames outlast the 4.5 s.
    Frames(60);
    EXPECT_FALSE(HazardsIgnored()) << "4.5 s after the hit the layers meet again";
}

TEST_F(HazardTest, SideOnHazardsKillOnlyWhenTheyAskForIt) {
    BeginLevel();
    // The order matters. A kill leaves the layers ignoring each other for a while, so with
    // SideOnCounts first, SideOn would seem harmless whatever its settings.
    EXPECT_FALSE(KilledBy("SideOn")) << "seen side-on and ignoring it";
    EXPECT_TRUE(KilledBy("SideOnCounts")) << "side-on with overlapping bounds";
}

TEST_F(HazardTest, ARespawnMessageRestsTheHazardUntilItsObjectComesBack) {
    BeginLevel();
    SceneObject& resting = Root("Resting");
    resting.SetActive(true);
    resting.SendMessage("Respawn");
    // Longer than a kill needs, since 16 frames were enough in the first test, so a living player
    // shows that the contact was ignored and not just delayed.
    Frames(20);
    EXPECT_FALSE(player->BehaviorState().IsDead) << "entered while resting";
    // Swallowed while resting, the hazard must not stay harmless for good.
    resting.SetActive(false);
    Frames(20);
    // Switching the object off has ended the rest, so the same hazard, entered again, must kill.
    EXPECT_TRUE(KilledBy("Resting"));
}

TEST_F(HazardTest, LeavingTheLevelDuringAKillLetsTheLayersMeetAgain) {
    BeginLevel();
    Root("Resting").SetActive(true);
    // Three frames are enough for the hit but not for the kill, so the scene changes while the
    // death is still waiting.
    Frames(3);
    ASSERT_TRUE(HazardsIgnored());
    // The ignore flag is held by the physics layers and not by the scene, so leaving has to reset
    // it. From here on level and player belong to the scene that was left; the checks read just
    // the flag and the fixture's own count.
    GetEngine().Scenes().LoadScene("StartScreen");
    Frames(5);
    EXPECT_FALSE(HazardsIgnored());
    EXPECT_EQ(deaths, 0) << "nothing is killed once the level is gone";
}

TEST_F(HazardTest, AnEnemyTurnsOnlyThePlayersProxyIntoAHazard) {
    BeginLevel();
    SceneObject& body = Root("Foe").Child(0);  // its controller renamed it
    SceneObject* proxy = body.FindChild("Player");
    ASSERT_TRUE(proxy) << "the projection made the player's box";
    auto* damage = proxy->GetComponent<GiveDamageToPlayer>();
    ASSERT_TRUE(damage);
    // The force set on the Enemy travels to the damage component on the player's box. The scene
    // gives it as 3 and 7, so a default value would be noticed.
    EXPECT_EQ(damage->DamageForce, Vec2(3, 7));
    EXPECT_EQ(proxy->Layer(), GetEngine().Layers().Index("EnemyPortal"));

    SceneObject& other = GetEngine().CreateObject("Walker");
    body.GetComponent<Enemy>()->AddProxy(Ref<SceneObject>(&other));
    EXPECT_FALSE(other.GetComponent<GiveDamageToPlayer>());

    player->GetTransform().SetPosition(body.GetTransform().Position() + Vec3(0.5f, 0, 0));
    Frames(25);
    EXPECT_TRUE(player->BehaviorState().IsDead) << "touching the enemy kills";
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(GetEngine().Layers().Index("ChrProxy"),
                                                 GetEngine().Layers().Index("EnemyPortal")));
}

TEST_F(HazardTest, HealthShrinksByLevelsAndReachesZeroWithoutWrapping) {
    Start("Pieces");
    Frames(1);
    SceneObject& crate = Object("Crate");
    Health* health = crate.GetComponent<Health>();
    struct Case {
        int damage;
        int left;
        float scale;
    };
    // Levels 10, 6 and 3 in that order; the first from the end at or above the health applies.
    for (Case c : {Case{1, 11, 1.0f}, Case{2, 9, 0.9f}, Case{4, 5, 0.6f}, Case{3, 2, 0.3f}}) {
        // Health runs 12, 11, 9, 5, 2. At 5, levels 10 and 6 both lie at or above it; searching
        // from the end, 3 is too low and 6 matches, giving 0.6. At 11 no level matches and the
        // scale stays 1. Crate starts with x = -1, so x must stay negative throughout.
        health->TakeDamage(c.damage, &crate);
        EXPECT_EQ(health->CurrentHealth(), c.left);
        EXPECT_FLOAT_EQ(crate.GetTransform().LocalScale().x, -c.scale) << "the mirror is kept at " << c.left;
        EXPECT_FLOAT_EQ(crate.GetTransform().LocalScale().y, c.scale);
    }
    // 2 minus the largest int is far below zero, yet health must stop at 0. Crate does not set
    // CanBeDestroyed, so it stays active even then.
    health->TakeDamage(std::numeric_limits<int>::max(), &crate);
    EXPECT_EQ(health->CurrentHealth(), 0);
    EXPECT_TRUE(crate.ActiveSelf()) << "not destroyable";

    SceneObject& barrel = Object("Barrel");
    const int points = GameManager::Instance()->Points();
    barrel.GetComponent<Health>()->TakeDamage(std::numeric_limits<int>::max(), nullptr);
    EXPECT_FALSE(barrel.ActiveSelf());
    EXPECT_EQ(GameManager::Instance()->Points(), points + 25);
    EXPECT_TRUE(GetEngine().Find("Burst")) << "its destroy effect";
}

TEST_F(HazardTest, AHitFlickersTheBodyAndEndsOnItsOwnColour) {
    Start("Pieces");
    Frames(1);
    SceneObject& crate = Object("Crate");
    MaterialRef material = MaterialsOf(*crate.GetComponent<Renderer>())->Material();
    const Color own = material->GetMainColor();
    crate.GetComponent<Health>()->TakeDamage(1, &crate);
    int flickers = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // A frame counts when green has dropped by more than 0.1. Looking once a frame can miss
        // some of the ten flickers, hence the lower bound of 5.
        if (material->GetMainColor().g < own.g - 0.1f) ++flickers;
    }
    EXPECT_GE(flickers, 5);
    EXPECT_EQ(material->GetMainColor().ToVec4(), own.ToVec4()) << "ten flickers, then its own colour";
}

TEST_F(HazardTest, APortalSwallowsEnemiesOfItsSizeAndBringsItsOwnBackAfterThePlayer) {
    Start("Pieces");
    Frames(1);
    // The portal stands at the origin with scale 1. Fits is 0.0009 taller and is swallowed,
    // TooTall is 0.001 taller and is not, so the limit lies between the two.
    for (const char* name : {"Fits", "TooTall"}) Root(name).GetTransform().SetPosition(Vec3(0));
    Frames(2);
    EXPECT_FALSE(Root("Fits").ActiveSelf());
    EXPECT_TRUE(Root("TooTall").ActiveSelf()) << "0.001 taller walks through";

    // Kept is the portal's own Enemy, and the arrival of Walker, tagged Player, starts its return.
    // Two frames are too early for the 0.5 s delay; fifteen more are enough.
    Root("Walker").GetTransform().SetPosition(Vec3(0));
    Frames(2);
    EXPECT_FALSE(Root("Kept").ActiveSelf()) << "after its delay";
    Frames(15);
    EXPECT_TRUE(Root("Kept").ActiveSelf());
}

}  // namespace
}  // namespace sl
