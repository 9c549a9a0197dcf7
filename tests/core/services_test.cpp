/*
 * Tests the level recorder and the dialogue triggers, two services that share one small scene. The
 * recorder keeps its values under keys prefixed with the role id and loads them at level start, so
 * stored values must be written first. The triggers share one static current dialogue, which the
 * tests follow as they are enabled and finished.
 */
#include <gtest/gtest.h>

#include "online/data_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "story/dialogue_trigger.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// Both triggers start disabled so that a test decides the order in which they try to run. Second
// has a camera direction, which makes it wait.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Data", "components": [{"type": "DataManager", "role_id": "7"}]},
  {"name": "First", "components": [{"type": "DialogueTrigger", "enabled": false}]},
  {"name": "Second", "components": [{"type": "DialogueTrigger", "enabled": false, "cameraDir": [1, 0, 0]}]}]})";

class ServicesTest : public test::GameFixture {
protected:
    ServicesTest() { WriteScene("Services", kScene); }
};

TEST_F(ServicesTest, TheRecorderReadsTheRolesLevelKeysSkippingBadCounts) {
    Start("Services");
    // Empty and non-numeric entries are skipped rather than read as 0, and the trailing comma adds
    // nothing: the result is 3 and 2.
    Prefs().SetString("7_KillCounts", "3,,x,2,");
    Prefs().SetFloat("7_LevelTime", 12.5f);
    DataManager& data = *DataManager::Instance();
    data.OnLevelStart();
    ASSERT_TRUE(data.KillCounts());
    EXPECT_EQ(*data.KillCounts(), (std::vector<int>{3, 2}));
    // With no section key stored the value is -1, which keeps section 0 distinct from "none
    // passed".
    EXPECT_EQ(data.SectionPassed(), -1);
    EXPECT_FLOAT_EQ(data.CurrLevelTimeTotal(), 12.5f);

    data.OnLevelStop();
    EXPECT_FALSE(data.KillCounts());
    // A negative total marks that no level is being recorded.
    EXPECT_LT(data.CurrLevelTimeTotal(), 0);
}

TEST_F(ServicesTest, APassedSectionIsRecordedOnlyAboveTheHighestPassedSoFar) {
    Start("Services");
    DataManager& data = *DataManager::Instance();
    data.role_id = "7";
    data.OnLevelStart();
    struct Case {
        int section;
        int passed;
    };
    // The cases share one recorder and run in order: -1 does not exceed the initial -1, 3 raises
    // it, 2 and a repeated 3 change nothing, 4 raises it again.
    for (const Case& c : {Case{-1, -1}, Case{3, 3}, Case{2, 3}, Case{3, 3}, Case{4, 4}}) {
        data.TrackPass(c.section, 10);
        EXPECT_EQ(data.SectionPassed(), c.passed) << "section " << c.section;
    }
    EXPECT_EQ(Prefs().GetInt("7_Section", -1), 4);
}

TEST_F(ServicesTest, OneDialogueRunsAtATimeAndOneWaitingForTheCameraDoesNotStart) {
    Start("Services");
    EXPECT_FALSE(DialogueTrigger::sCurrDialogue());
    DialogueTrigger& first = *Object("First").GetComponent<DialogueTrigger>();
    DialogueTrigger& second = *Object("Second").GetComponent<DialogueTrigger>();
    // Enabled first, yet a trigger waiting for the camera must not take the slot, or First could
    // not start below.
    second.SetEnabled(true);
    EXPECT_FALSE(DialogueTrigger::sCurrDialogue());
    first.SetEnabled(true);
    EXPECT_EQ(DialogueTrigger::sCurrDialogue().Get(), &first);
    // Finishing both frees the shared slot and disables the trigger.
    first.Finish();
    EXPECT_FALSE(DialogueTrigger::sCurrDialogue());
    EXPECT_FALSE(first.Enabled());
}

}  // namespace
}  // namespace sl
