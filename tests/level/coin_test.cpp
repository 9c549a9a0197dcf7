/*
 * Plays a small scene of orbs, sprites and two characters and checks what a take changes: points,
 * launch, camera follow, effect, triggers and the return after a death. StartLevel comes first in
 * each test, because it fills the level, game, controller and follow pointers and hands the orbs
 * their boxes. Touch then stages a contact by calling the box's reporter directly, Land sets the
 * ground flag by hand, and Frames lets the delays run. A checkpoint counter kept by level and orb
 * decides whether a death gives a taken orb back.
 */
#include "level/coin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/check_point.h"
#include "level/coin_sprite.h"
#include "level/particle_attractor.h"
#include "level/sprite_trail.h"
#include "perspective/camera/follow_target.h"
#include "platform/animation/animation.h"
#include "platform/physics/collider.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// Orbs under the holder, each carrying its boxes for the player and a walker as a projection object
// would make them; the walker's proxy is named after it, so it passes the name rule.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_9", "components": [{"type": "LevelManager"}]},
  {"name": "Cam", "tag": "MainCamera", "rotation": [10, 30, 0],
   "components": [{"type": "Camera"}, {"type": "FollowTarget", "enabled": false,
     "followDelay": [0.1, 0.05], "followYAxis": false}]},
  {"name": "Ground", "layer": "Platforms", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.8, 1.8, 0.8]},
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "QuilloController", "enabled": false}, {"type": "CharacterBehavior", "enabled": false}]},
  {"name": "Walker", "position": [0, 0, 30], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "QuilloController", "enabled": false}],
   "children": [{"name": "Walker", "layer": "ChrProxy", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Check", "components": [{"type": "CheckPoint"}]},
  {"name": "Marks", "children": [{"name": "Got", "active": false}]},
  {"name": "Sprites", "children": [{"name": "S0", "active": false, "components": [{"type": "CoinSprite"}]},
     {"name": "S1", "active": false, "components": [{"type": "CoinSprite"}]}]},
  {"name": "Coins", "tag": "Coin", "children": [
    {"name": "Plain", "position": [3, 1, 0], "components": [{"type": "Coin", "ActivateInitial": true,
       "PointsToAdd": 3, "VerticalBoostDelay": 0.2, "FollowYDelay": 0.5, "triggersWhenGet": ["Marks/Got"],
       "Sprite": "Sprites/S1", "Effect": "template:Sparks"}],
     "children": [{"name": "Player", "components": [{"type": "BoxCollider", "isTrigger": true}]},
                  {"name": "Walker", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
    {"name": "Flat", "position": [5, 1, 0], "components": [{"type": "Coin", "ActivateInitial": true,
       "VerticalBoost": 0, "VerticalBoostDelay": 0.2, "triggersWhenGet": ["Marks/Got"]}],
     "children": [{"name": "Player", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
    {"name": "Second", "position": [7, 1, 0], "components": [{"type": "Coin", "ActivateInitial": true,
       "VerticalBoostDelay": 0.2, "FollowYDelay": 0.9}],
     "children": [{"name": "Player", "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
    {"name": "Shipped", "template": "BoostOrb", "position": [9, 1, 0]}]}]})";

constexpr std::string_view kSparks = R"({"version": 1, "object": {"name": "Sparks", "components": [
  {"type": "ParticleSystem", "playOnAwake": false, "simulationSpace": "World"},
  {"type": "ParticleAttractor", "speed": 30}]}})";

class CoinTest : public test::GameFixture {
protected:
    // Runs before a scene is loaded, so the files, the Orbs scene and the Sparks template are in
    // place when Start asks for them. The orb named Shipped is built from the BoostOrb template
    // and needs that entry in the list.
    CoinTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data", "Materials", "Templates/BoostOrb.json"})
            UseShipped(file);
        WriteScene("Orbs", kScene);
        WriteTemplate("Sparks", kSparks);
    }

    void StartLevel() {
        Start("Orbs");
        Frames(2);
        level = LevelManager::Instance();
        game = GameManager::Instance();
        ASSERT_TRUE(level && game);
        // The level keeps the player hidden until its spawn; these tests play after it.
        auto behaviors = GetEngine().FindObjectsOfType<CharacterBehavior>(true);
        ASSERT_EQ(behaviors.size(), 1u);
        SceneObject* player = &behaviors.front()->Object();
        player->SetActive(true);
        controller = player->GetComponent<QuilloController>();
        follow = Object("Cam").GetComponent<FollowTarget>();
        ASSERT_TRUE(controller && follow);
        level->SetCurrentCheckPoint(Object("Check").GetComponent<CheckPoint>());
        for (const char* orb : {"Plain", "Flat", "Second"}) {
            // Hands over the boxes as the projection would. Plain has boxes for both characters,
            // Flat and Second only for the player, so Find returns null for a path such as
            // Coins/Flat/Walker and that pair is skipped.
            for (const char* walker : {"Player", "Walker"}) {
                if (SceneObject* box = GetEngine().Find(std::string("Coins/") + orb + "/" + walker))
                    Object(std::string("Coins/") + orb).SendMessage("AddProxy", box);
            }
        }
        // Sets the baseline the orbs are stamped with: a take at counter 0 is undone by a death
        // until a further call to this helper moves the level's counter on.
        ReachNewCheckpoint();
        ASSERT_EQ(level->CheckPointCounter(), 0);
        Land(true);
    }
    /// The player lands on the ground and the checkpoint follows it there.
    void ReachNewCheckpoint() {
        controller->SetStandingOn(&Object("Ground"));
        level->SetCheckPointStart({0, 0, 0});
        level->SetCheckPoint({1, 0, 1}, {0, 0, 1}, {0, 0, 0});
    }
    // Writes the flag that a real collision would set. The controller is disabled in the scene, so
    // the test alone decides when a flight begins and ends.
    void Land(bool grounded) { controller->State().IsCollidingBelow = grounded; }
    /// The player's proxy touching an orb's box for the player.
    void Touch(std::string_view orb, std::string_view box = "Player") {
        // Boxes are named after the character they serve, so the default picks the player's. The
        // take runs inside OnTriggerEnter, with no physics step, and its immediate effects can be
        // checked before a frame passes.
        SceneObject* boxObject = CoinOf(orb).Object().FindChild(box);
        ASSERT_TRUE(boxObject) << orb;
        Component* reporter = boxObject->GetComponent<CoinProxy>();
        ASSERT_TRUE(reporter) << orb << "/" << box << " has no reporter";
        SceneObject* proxy = controller->Object().FindChild("Proxy");
        ASSERT_TRUE(proxy);
        reporter->OnTriggerEnter(*proxy->GetComponent<Collider>());
    }
    // Includes inactive orbs, since a taken orb is switched off and would otherwise not be found.
    // ASSERT does not fit a function with a return value, so a wrong name throws, which googletest
    // reports as a failure.
    Coin& CoinOf(std::string_view orb) {
        for (Coin* coin : GetEngine().FindObjectsOfType<Coin>(true)) {
            if (coin->Object().Name() == orb) return *coin;
        }
        throw std::runtime_error("no such orb");
    }
    // Walks the scene's roots and leaves FindChild to reach a sprite that is switched off, which a
    // lookup by path through the engine would pass over.
    SceneObject& Root(std::string_view name) {
        Scene* scene = GetEngine().Scenes().ActiveScene();
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (scene->Root(i).Name() == name) return scene->Root(i);
        }
        throw std::runtime_error("no such root");
    }
    // Reads and resets in one call. Got starts inactive and Find returns it only when active, so a
    // non-null result means that a trigger array switched it on. Switching it off again lets a
    // later call notice a new firing.
    bool Marked() {
        SceneObject* mark = GetEngine().Find("Marks/Got");
        if (mark) mark->SetActive(false);
        return mark != nullptr;
    }

    LevelManager* level = nullptr;
    GameManager* game = nullptr;
    QuilloController* controller = nullptr;
    FollowTarget* follow = nullptr;
};

TEST_F(CoinTest, ATakeGivesPointsLaunchesAndComesBackOnADeathBeforeTheNextCheckpoint) {
    StartLevel();
    Coin& orb = CoinOf("Plain");
    const int points = game->Points();
    Touch("Plain");
    EXPECT_FALSE(orb.Object().ActiveSelf());
    EXPECT_EQ(game->Points(), points + 3);
    EXPECT_TRUE(level->IsCoinGot(orb.Index()));
    EXPECT_EQ(orb.CheckPointCounter(), level->CheckPointCounter());
    const float gravity = controller->Parameters().Gravity;
    // The take-off speed for a rise of h is the square root of 2 * h * |gravity|, so the factor 20
    // means a rise of 10. With a gravity of -30, for example, the speed is the root of 600, about
    // 24.5.
    EXPECT_NEAR(controller->Speed().y, std::sqrt(-20.0f * gravity), 1e-3f);
    EXPECT_TRUE(follow->followYAxis);
    EXPECT_FLOAT_EQ(follow->followDelay.y, 0.5f);

    // The effect is made at the orb with its pull off.
    auto attractors = GetEngine().FindObjectsOfType<ParticleAttractor>(true);
    ASSERT_EQ(attractors.size(), 1u);
    ParticleAttractor& pal = *attractors.front();
    EXPECT_FALSE(pal.Enabled());
    EXPECT_TRUE(ApproxEqual(pal.GetTransform().Position(), {3, 1, 0}));

    Land(false);
    // Three frames fall short of the 0.2 s in VerticalBoostDelay; the five after them, eight in
    // all, go past it.
    Frames(3);
    EXPECT_FALSE(Marked()) << "the trigger array waits for the delay";
    Frames(5);
    EXPECT_TRUE(Marked());
    EXPECT_TRUE(pal.Enabled());
    EXPECT_EQ(pal.target.Get(), &controller->Object());
    EXPECT_TRUE(follow->followYAxis) << "still in the air";
    Land(true);
    Frames(1);
    // Landing puts back the values from before the take: no vertical follow and a y delay of 0.05.
    // The x delay is not part of the change and stays 0.1.
    EXPECT_FALSE(follow->followYAxis);
    EXPECT_FLOAT_EQ(follow->followDelay.y, 0.05f);
    EXPECT_FLOAT_EQ(follow->followDelay.x, 0.1f);

    Root("Sprites").FindChild("S1")->SetActive(true);
    // The orb was stamped with the level's current counter, so this death undoes the take: the orb
    // returns, the 3 points go and its number is no longer marked as got.
    level->OnPlayerDie.Invoke();
    EXPECT_TRUE(orb.Object().ActiveSelf());
    EXPECT_EQ(game->Points(), points);
    EXPECT_FALSE(level->IsCoinGot(orb.Index()));
    EXPECT_FALSE(Root("Sprites").FindChild("S1")->ActiveSelf()) << "enabling the orb hides its sprite";

    // Taken again, then a new platform checkpoint: it stays taken.
    Touch("Plain");
    // Moves the level's counter past the one stamped on the orb. The two differ at the death that
    // follows, so orb, points and mark stay as taken.
    ReachNewCheckpoint();
    level->OnPlayerDie.Invoke();
    EXPECT_FALSE(orb.Object().ActiveSelf());
    EXPECT_EQ(game->Points(), points + 3);
    EXPECT_TRUE(level->IsCoinGot(orb.Index()));
}

TEST_F(CoinTest, TheShippedOrbIsNumberedAndFacesTheCamera) {
    StartLevel();
    Coin& orb = CoinOf("Shipped");
    // Numbers count from 0 in the holder's child order: Plain 0, Flat 1, Second 2, Shipped 3.
    EXPECT_EQ(orb.Index(), 3);
    EXPECT_TRUE(orb.Object().ActiveSelf());
    Frames(1);
    EXPECT_TRUE(ApproxEqual(orb.GetTransform().Rotation(), Object("Cam").GetTransform().Rotation()));
}

TEST_F(CoinTest, AWalkerTakesTheOrbForNothingAndOnlyThePlayersBoxReports) {
    StartLevel();
    EXPECT_TRUE(Object("Coins/Plain/Player").GetComponent<CoinProxy>());
    EXPECT_FALSE(Object("Coins/Plain/Walker").GetComponent<CoinProxy>())
        << "a box named after another walker";

    // Reported through the player's box, as a walker whose proxy passes the name rule would be.
    Coin& orb = CoinOf("Plain");
    QuilloController* walker = nullptr;
    for (QuilloController* each : GetEngine().FindObjectsOfType<QuilloController>(true)) {
        if (!each->IsPlayer()) walker = each;
    }
    ASSERT_TRUE(walker);
    const int points = game->Points();
    const float speed = walker->Speed().y;
    // Calls the take directly with the walker. The orb is hidden and the effect plays for it too,
    // but points, mark, launch, camera and triggers are kept for the player.
    orb.OnGet(*walker);
    EXPECT_FALSE(orb.Object().ActiveSelf());
    EXPECT_EQ(GetEngine().FindObjectsOfType<ParticleAttractor>(true).size(), 1u) << "the effect still plays";
    EXPECT_EQ(game->Points(), points);
    EXPECT_FALSE(level->IsCoinGot(orb.Index()));
    EXPECT_FLOAT_EQ(walker->Speed().y, speed);
    EXPECT_FALSE(follow->followYAxis);
    Frames(10);
    EXPECT_FALSE(Marked());
    level->OnPlayerDie.Invoke();
    EXPECT_FALSE(orb.Object().ActiveSelf()) << "an orb never taken by the player has no counter";

    // A proxy of another walker does not pass the player's box.
    Component* reporter = Object("Coins/Flat/Player").GetComponent<CoinProxy>();
    reporter->OnTriggerEnter(*walker->Object().FindChild("Walker")->GetComponent<Collider>());
    EXPECT_TRUE(CoinOf("Flat").Object().ActiveSelf());
}

TEST_F(CoinTest, NoBoostMeansNoLaunchAndNoCameraChangeButTheTriggersStillFire) {
    StartLevel();
    const float speed = controller->Speed().y;
    follow->followYAxis = false;
    // Flat has a VerticalBoost of 0 but keeps its delay and its triggers, so the mark still
    // appears after 0.2 s while speed and follow stay as they were.
    Touch("Flat");
    EXPECT_FLOAT_EQ(controller->Speed().y, speed);
    EXPECT_FALSE(follow->followYAxis);
    Frames(8);
    EXPECT_TRUE(Marked());
    // Something else changes the follow meanwhile; the landing leaves it alone.
    follow->followYAxis = true;
    Frames(2);
    EXPECT_TRUE(follow->followYAxis);
}

TEST_F(CoinTest, ASecondOrbInOneFlightRestoresTheFollowFromBeforeTheFirst) {
    StartLevel();
    Touch("Plain");
    Land(false);
    Frames(2);
    // The follow now holds Plain's 0.5. Second raises it to 0.9 but must not save 0.5 as the value
    // to restore, or the landing would leave the camera on the first orb's delay.
    Touch("Second");
    EXPECT_FLOAT_EQ(follow->followDelay.y, 0.9f);
    Frames(10);
    Land(true);
    Frames(2);
    EXPECT_FALSE(follow->followYAxis);
    EXPECT_FLOAT_EQ(follow->followDelay.y, 0.05f);

    // The next flight saves afresh.
    follow->followDelay.y = 0.3f;
    // Show brings the taken orb back so that it can be touched again. This landing must give 0.3;
    // a value kept from the previous flight would give 0.05.
    CoinOf("Second").Show();
    Touch("Second");
    Land(false);
    Frames(8);
    Land(true);
    Frames(1);
    EXPECT_FLOAT_EQ(follow->followDelay.y, 0.3f);
}

TEST_F(CoinTest, EachShownSpriteIsRecordedOnceAndStoredUntilTheListIsCleared) {
    StartLevel();
    SceneObject& sprites = Root("Sprites");
    for (const char* name : {"S1", "S0", "S1"}) {
        // Switching off first makes each pass a real enable, including the second one for S1,
        // which is the repeat that must not be recorded again.
        sprites.FindChild(name)->SetActive(false);
        sprites.FindChild(name)->SetActive(true);
    }
    EXPECT_EQ(CoinSprite::sCoinsEnabled(), (std::vector<int>{1, 0}));
    EXPECT_EQ(Prefs().GetString("CoinEnabledList"), "1,0,");
    CoinSprite::ClearCoinEnabledList();
    sprites.FindChild("S0")->SetActive(false);
    sprites.FindChild("S0")->SetActive(true);
    EXPECT_EQ(Prefs().GetString("CoinEnabledList"), "0,");
}

}  // namespace
}  // namespace sl
