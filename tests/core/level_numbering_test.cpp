/*
 * Checks the numbers a level gives its objects when it loads, which saved lists use as ids. Each
 * kind has its own count and its own filter, and an object that is filtered out reports -1. Named
 * kinds are ordered by name, triggers by a composed key and orbs by their place under the holder.
 */
#include <gtest/gtest.h>

#include "core/level_fixture.h"
#include "level/check_point.h"
#include "level/coin.h"
#include "level/trigger.h"
#include "mechanisms/light/light_link_port.h"
#include "mechanisms/path/path_movement.h"
#include "story/fragment.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

class LevelNumberingTest : public test::LevelFixture {};

TEST_F(LevelNumberingTest, EachKindIsNumberedByNameAndFiltered) {
    WriteLevel();
    Load();
    // Parented checkpoints only, by letters before case: "Ka" < "kb".
    EXPECT_EQ(Get<CheckPoint>("CheckPoints/Ka").Index(), 0);
    EXPECT_EQ(Get<CheckPoint>("CheckPoints/kb").Index(), 1);
    // C has no checkpoint parent, so it is left out of the count even though its name would sort
    // first.
    EXPECT_EQ(Get<CheckPoint>("C").Index(), -1);
    EXPECT_EQ(Get<Fragment>("Fragment0").Index(), 0);
    EXPECT_EQ(Get<Fragment>("Fragment1").Index(), 1);
    EXPECT_EQ(Get<PathMovement>("Belt").Index(), 0);
    EXPECT_EQ(Get<PathMovement>("Lift").Index(), 1);
    // Light sources only: not the head port, not a relay, not the end of a beam.
    EXPECT_EQ(Get<LightLinkPort>("PortA").Index(), 0);
    EXPECT_EQ(Get<LightLinkPort>("PortB").Index(), 1);
    for (const char* unnumbered : {"LightPortHead", "Relay", "Beam/BeamEnd"}) {
        EXPECT_EQ(Get<LightLinkPort>(unnumbered).Index(), -1) << unnumbered;
    }
}

TEST_F(LevelNumberingTest, TriggersSortByTheirKeyAndOnlyInLevelOnesCount) {
    WriteLevel();
    Load();
    // Two triggers share the name T, so a path cannot tell them apart; they are collected by name
    // and told apart by their delay.
    std::vector<Trigger*> byDelay;
    for (Trigger* trigger : GetEngine().FindObjectsOfType<Trigger>(true)) {
        if (trigger->Object().Name() == "T") byDelay.push_back(trigger);
    }
    ASSERT_EQ(byDelay.size(), 2u);
    // The search result is not taken to be in any order, so the pair is put as delay 0, then 0.5.
    if (byDelay[0]->Delay > byDelay[1]->Delay) std::swap(byDelay[0], byDelay[1]);
    // Keys: "AsleepDoortrue0", "CloseGatefalse0", "TDoortrue0", "TDoortrue0.5".
    EXPECT_EQ(Get<Trigger>("Triggers/Asleep").Index(), 0) << "an inactive trigger is numbered too";
    EXPECT_EQ(Get<Trigger>("Triggers/Close").Index(), 1);
    EXPECT_EQ(byDelay[0]->Index(), 2);
    EXPECT_EQ(byDelay[1]->Index(), 3);
    EXPECT_EQ(Get<Trigger>("Triggers/Loose").Index(), -1);
    // The key joins object name, target name, switch direction and delay: Close, Gate, false and
    // 0.
    EXPECT_EQ(LevelManager::TriggerKey(Get<Trigger>("Triggers/Close")), "CloseGatefalse0");
}

TEST_F(LevelNumberingTest, ATriggerWithoutTargetIsReportedAndLeftOut) {
    WriteLevel();
    std::string scene(test::kLevelScene);
    scene.replace(scene.find("%LEVEL%"), 7, "");
    const std::string loose =
        R"({"name": "Loose", "components": [{"type": "Trigger", "Target": "Gate", "InLevel": false,
        "ResetWhenAwake": false}]})";
    scene.replace(scene.find(loose), loose.size(),
                  R"({"name": "Aimless", "components": [{"type": "Trigger"}]})");
    WriteScene("Level_1", scene);
    // The error is reported during the load, so the expectation has to be in place before it.
    test::ExpectErrors errors(1);
    Load();
    EXPECT_EQ(Get<Trigger>("Triggers/Aimless").Index(), -1);
    // "Aimless" sorts before "Asleep", so had it taken a number, Asleep would be 1 here.
    EXPECT_EQ(Get<Trigger>("Triggers/Asleep").Index(), 0);
}

TEST_F(LevelNumberingTest, OrbsTakeTheirPlaceUnderTheHolderAndTheirInitialState) {
    WriteLevel();
    Load();
    // The index is the position among the holder's children, so reordering them would change which
    // orb a stored id means.
    EXPECT_EQ(Get<Coin>("Coins/O0").Index(), 0);
    EXPECT_EQ(Get<Coin>("Coins/O2").Index(), 2);
    EXPECT_EQ(Get<Coin>("Coins/O3").Index(), 3);
    EXPECT_TRUE(Find("Coins/O0").ActiveSelf());
    EXPECT_FALSE(Find("Coins/O3").ActiveSelf());
    EXPECT_TRUE(Find("Bubbles/M1/Bubble").ActiveSelf()) << "every bubble is shown at start";
    EXPECT_TRUE(Find("Dialogues/D0").ActiveSelf());
}

}  // namespace
}  // namespace sl
