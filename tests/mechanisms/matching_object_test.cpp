/*
 * Checks when two halves of a pair count as matched: the camera looks along their axis, their
 * outlines on screen nearly coincide, and no subscriber objects. Begin loads the scene with the
 * camera at the side, where nothing can match, and a test then changes the halves, flags or
 * subscribers before it turns the camera. A match shows up as hidden objects and disabled
 * components, each governed by a flag on the half. The remaining tests count how often subscribers
 * are asked and remove what the check needs.
 */
#include "mechanisms/view/matching_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// Two halves of a pair and an orthographic camera that starts looking at them from the side,
// where the pair cannot match; a test turns it to look along the pair's axis. Seen along +z the
// far half is as big on screen as the near one.
constexpr std::string_view kPairScene = R"({"version": 1, "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [-20, 0, 6], "rotation": [0, 90, 0],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
  {"name": "Player", "tag": "Player", "position": [-8, 0, 0]},
  {"name": "Near", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
     {"type": "MatchingObject", "matchingTarget": "Far", "matchingAxis": [0, 0, 1]}]},
  {"name": "Far", "position": [0, 0, 12], "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
     {"type": "MatchingObject", "matchingTarget": "Near", "matchingAxis": [0, 0, -1]}]}]})";

// Loads the pair and keeps pointers to both halves, so a test can change either one and read the
// result.
class MatchingObjectTest : public test::GameFixture {
protected:
    MatchingObjectTest() {
        WriteScene("Pair", kPairScene);
        std::string lonely(kPairScene);
        const std::string player = R"(  {"name": "Player", "tag": "Player", "position": [-8, 0, 0]},)";
        // The second scene is the first without its player, cut out as text. The string must equal
        // that line of the scene exactly, with its leading spaces and its comma; if it is not
        // found, erase throws because the position is out of range.
        lonely.erase(lonely.find(player), player.size());
        WriteScene("Lonely", lonely);
    }

    // Each call loads the scene anew and fetches the pointers again, since those from an earlier
    // call belong to objects of the previous scene. It also makes sure that both halves start out
    // shown, so a later hidden state must come from the test's own change.
    void Begin(const std::string& scene = "Pair") {
        Start(scene);
        nearObject = &Object("Near");
        farObject = &Object("Far");
        nearHalf = nearObject->GetComponent<MatchingObject>();
        farHalf = farObject->GetComponent<MatchingObject>();
        ASSERT_TRUE(nearHalf && farHalf);
        ASSERT_TRUE(nearObject->ActiveSelf() && farObject->ActiveSelf()) << "no match from the side";
    }

    void Look(float yaw, Vec3 from) {
        Camera* camera = Camera::Main();
        ASSERT_TRUE(camera);
        camera->GetTransform().SetPosition(from);
        camera->GetTransform().SetEulerAngles(Vec3(0, yaw, 0));
    }
    void LookAlongAxis() { Look(0, Vec3(0, 0, -20)); }

    // Not the opposite of BothShown: with one half hidden and the other shown, both functions
    // return false.
    bool BothHidden() const { return !nearObject->ActiveSelf() && !farObject->ActiveSelf(); }
    bool BothShown() const { return nearObject->ActiveSelf() && farObject->ActiveSelf(); }

    SceneObject* nearObject = nullptr;
    SceneObject* farObject = nullptr;
    MatchingObject* nearHalf = nullptr;
    MatchingObject* farHalf = nullptr;
};

// Both boxes are 2 wide, so the accepted shifts of 0.02 and 0.04 are small beside their outlines,
// while 0.5 is a quarter of the width. At a scale of 0.8 the far box is 1.6 wide, too small for a
// match although its shift is fine.
TEST_F(MatchingObjectTest, OutlinesThatNearlyCoincideAlongTheAxisMatchAndHideBoth) {
    struct Case {
        const char* name;
        Vec3 farPosition;
        Vec3 farScale;
        float cameraYaw;
        Vec3 cameraPosition;
        bool matched;
    };
    const Vec3 one{1};
    const Vec3 front{0, 0, -20};
    // A grown rectangle reaches right and up only; the pair is tested both ways round, so a far
    // half a little left and below still fits from the other side.
    const std::vector<Case> cases = {
        {"a little right and up", {0.02f, 0.02f, 12}, one, 0, front, true},
        {"a little left and below", {-0.04f, -0.04f, 12}, one, 0, front, true},
        {"along the negative axis", {0.02f, -0.02f, 12}, one, 180, {0, 0, 40}, true},
        {"too far aside", {0.5f, 0.02f, 12}, one, 0, front, false},
        {"too small to count", {0.02f, 0.02f, 12}, Vec3(0.8f), 0, front, false},
        {"flat, no width to divide by", {0.02f, 0.02f, 12}, {0, 1, 1}, 0, front, false},
        {"seen from the side", {0.02f, 0.02f, 12}, one, 90, {-20, 0, 6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin();
        // No frame runs between these changes, so the first check along the axis sees position,
        // scale and view together and not a half-finished arrangement.
        farObject->GetTransform().SetPosition(c.farPosition);
        farObject->GetTransform().SetLocalScale(c.farScale);
        Look(c.cameraYaw, c.cameraPosition);
        Frames(2);
        EXPECT_EQ(BothHidden(), c.matched);
        // A failed match could also mean that one half alone was hidden, which BothHidden reports
        // as false. Comparing the two states rules that out.
        EXPECT_EQ(nearObject->ActiveSelf(), farObject->ActiveSelf());
    }
}

TEST_F(MatchingObjectTest, EitherSideVetoes) {
    struct Case {
        const char* name;
        int nearAnswer;  // -1: no subscriber
        int farAnswer;
        bool matched;
    };
    const std::vector<Case> cases = {
        {"no subscribers", -1, -1, true},
        {"both agree", 1, 1, true},
        {"only the near half, saying no", 0, -1, false},
        {"only the far half, saying no", -1, 0, false},
        {"the far half says no", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin();
        // A negative answer adds no subscriber. The callback copies the half and its answer,
        // because it is called long after this lambda has returned and references to its
        // parameters would dangle.
        auto subscribe = [](MatchingObject* half, int answer) {
            if (answer < 0) return;
            half->MatchingCheck.Add(half->Object(),
                                    [half, answer](bool result, MatchingObject* self, MatchingObject*) {
                                        // The result handed to a subscriber is the verdict so far.
                                        // It is true here because a no ends the questioning, so
                                        // nobody is asked after one.
                                        EXPECT_TRUE(result);
                                        EXPECT_EQ(self, half) << "each side is asked about itself first";
                                        return answer == 1;
                                    });
        };
        subscribe(nearHalf, c.nearAnswer);
        subscribe(farHalf, c.farAnswer);
        LookAlongAxis();
        Frames(1);
        EXPECT_EQ(BothHidden(), c.matched);
    }
}

TEST_F(MatchingObjectTest, KeptPairIsTestedOnceAFrameAndAVetoAsksNoFurther) {
    Begin();
    for (MatchingObject* half : {nearHalf, farHalf}) {
        // With both flags off a match changes nothing, so the pair stays shown and enabled and is
        // tested again in every frame. With either flag on, the count would stop after the first
        // match.
        half->stopIfMatched = false;
        half->hideIfMatched = false;
    }
    int calls = 0;
    bool answer = true;
    // Captured by reference, so that both subscribers add to one counter and setting answer to
    // false later changes their reply without subscribing again.
    auto count = [&](bool, MatchingObject*, MatchingObject*) {
        ++calls;
        return answer;
    };
    nearHalf->MatchingCheck.Add(*nearObject, count);
    farHalf->MatchingCheck.Add(*farObject, count);
    LookAlongAxis();
    Frames(10);
    // Each frame the half that steps first tests the pair and asks both sides; the other skips it.
    EXPECT_EQ(calls, 20);
    EXPECT_TRUE(BothShown());
    EXPECT_TRUE(nearHalf->Enabled() && farHalf->Enabled());
    // The flag lets the second half skip a pair already tested in the same frame. It has to be
    // cleared before the next one, or the pair would not be tested again.
    EXPECT_FALSE(nearHalf->Processed() || farHalf->Processed()) << "cleared in the late pass";

    answer = false;
    calls = 0;
    Frames(10);
    // Ten frames with one question each, against twenty before. The pair is still tested every
    // frame, as a refusal does not switch it off.
    EXPECT_EQ(calls, 10) << "a no from the first side asked leaves the other side unasked";
}

TEST_F(MatchingObjectTest, StopAndHideFlagsActPerHalf) {
    Begin();
    // The halves get opposite settings: the near one stops but stays shown, the far one hides but
    // stays enabled. If one half's flags were applied to both, two of the four checks would fail.
    nearHalf->hideIfMatched = false;
    farHalf->stopIfMatched = false;
    LookAlongAxis();
    Frames(1);
    EXPECT_TRUE(nearObject->ActiveSelf());
    EXPECT_FALSE(nearHalf->Enabled());
    EXPECT_FALSE(farObject->ActiveSelf());
    EXPECT_TRUE(farHalf->Enabled());
}

TEST_F(MatchingObjectTest, NothingIsTestedWithoutAPlayerOrTargets) {
    Begin();
    // Both targets are cleared, since either half can start the test of the pair and one remaining
    // target might be enough.
    nearHalf->matchingTarget = nullptr;
    farHalf->matchingTarget = nullptr;
    LookAlongAxis();
    Frames(3);
    EXPECT_TRUE(BothShown());

    // The targets are back with the fresh scene and the view is one that matches elsewhere, so the
    // missing player is the one thing left to prevent a match.
    Begin("Lonely");
    LookAlongAxis();
    Frames(3);
    EXPECT_TRUE(BothShown());
}

}  // namespace
}  // namespace sl
