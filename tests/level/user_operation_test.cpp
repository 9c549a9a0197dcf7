/*
 * Tests a pad that shows a hint and sends an operation to a target when the player inside it
 * presses the key of the current step. Key presses arrive per frame but are acted on in fixed
 * steps, so the tests control how many fixed steps a frame holds: Align sets the clock, then Press
 * runs one frame of a chosen length. A small Prop component stands at the receiving end, counts
 * the messages and can report the step as done, which moves the pad on to its next step.
 */
#include "level/user_operation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

/// A prop that counts the operations it is sent and, when told, finishes the step at once.
class Prop : public Component {
public:
    // Registration lets the scene text set finish and lets the pad reach OnUserOperation by name.
    // The messages counter is not registered, since the test reads it directly.
    static void Describe(TypeInfo<Prop>& type) {
        type.Field("finish", &Prop::finish).Operation("OnUserOperation", &Prop::OnUserOperation);
    }
    void OnUserOperation(Ref<UserOperation> operation) {
        ++messages;
        // Finishing inside the call means that a second fixed step in the same frame already finds
        // the step done, which is why one press then counts once instead of twice.
        if (finish && operation) operation->OperationDone(true);
    }
    bool finish = false;
    int messages = 0;
};

// The shipped player stands on the ground; the pad starts away from it.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20], "rotation": [0, 10, 0], "components": [{"type": "Camera"}]},
  {"name": "Ground", "layer": "Platforms", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "size": [40, 1, 4]}]},
  {"name": "Player", "template": "Player", "position": [0, 0, 0]},
  {"name": "Bike", "components": [{"type": "Prop", "finish": %FINISH%}]},
  {"name": "Pad", "layer": "Volumes", "position": [12, 1, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 3]},
     {"type": "UserOperation", "operations": [
        {"key": 101, "target": "Bike", "operationHint": "./Raise"},
        {"key": 102, "target": "Bike", "operationHint": "./Ride"}]}],
   "children": [{"name": "Raise", "active": true}, {"name": "Ride", "active": true}]}]})";

class UserOperationTest : public test::GameFixture {
protected:
    void Load(bool finish) {
        // The scene names the type Prop, so it must be registered before Start loads the scene.
        TypeRegistry::Get().Add<Prop>("Prop");
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data", "Audio/Sfx", "Animators", "Animations",
                                 "Materials", "Templates"})
            UseShipped(file);
        std::string scene(kScene);
        // The 8 is the length of the placeholder %FINISH%; its place is taken by a bare JSON true
        // or false.
        scene.replace(scene.find("%FINISH%"), 8, finish ? "true" : "false");
        WriteScene("Bike", scene);
        Start("Bike");
        Frames(10);
        pad = &Object("Pad");
        operation = pad->GetComponent<UserOperation>();
        prop = Object("Bike").GetComponent<Prop>();
    }
    SceneObject& Hint(const char* name) { return *pad->FindChild(name); }
    // The pad is brought to the player, not the other way round. At (0, 1, 0) its box of 3 spans x
    // from -1.5 to 1.5 and so covers the player at the origin. The two frames let the contact be
    // noticed.
    void MovePadToPlayer() {
        pad->GetTransform().SetPosition(Vec3(0, 1, 0));
        Frames(2);
    }
    /// Lines the physics clock up so that the next frame of `kQuiet` seconds runs no fixed step.
    void Align() {
        const Clock& clock = GetEngine().GetClock();
        // Time gathered toward the next fixed step. Take a step of 0.02 s and 0.013 s left: the
        // frame lasts 0.02 - 0.013 + 0.001 = 0.008 s, one step runs and 0.001 s remains. The spare
        // keeps rounding from losing that step.
        const double left = clock.scaledTime - clock.fixedTime;
        Frames(1, Clock::kFixedDeltaTime - left + kSpare);
    }
    /// A press seen in a frame of `seconds`, released before the next.
    void Press(char key, double seconds) {
        auto* input = GetEngine().System<InputSystem>();
        input->Push(InputEvent::Key(InputEvent::Kind::KeyDown, key));
        Frames(1, seconds);
        // The release is queued after the frame and seen in the next one, so the tests run one
        // more frame after a press.
        input->Push(InputEvent::Key(InputEvent::Kind::KeyUp, key));
    }

    // Counted from the 0.001 s that Align leaves and for a step of 0.02 s, a quiet frame ends at
    // 0.011 s and runs no step, while kTwoSteps ends at 0.046 s and runs two, not three.
    static constexpr double kSpare = 0.001;
    static constexpr double kQuiet = 0.01;
    static constexpr double kTwoSteps = 0.045;
    SceneObject* pad = nullptr;
    UserOperation* operation = nullptr;
    Prop* prop = nullptr;
};

TEST_F(UserOperationTest, APressInsideSendsFromEveryFixedStepOfItsFrameAndOutsideNothing) {
    Load(false);
    // The scene marks both hints active, so it is the pad that hides them.
    EXPECT_FALSE(Hint("Raise").ActiveSelf()) << "hints start hidden";
    Align();
    Press('e', kTwoSteps);
    Frames(1);
    EXPECT_EQ(prop->messages, 0) << "the player is outside";

    MovePadToPlayer();
    EXPECT_TRUE(Hint("Raise").ActiveSelf());
    EXPECT_FALSE(Hint("Ride").ActiveSelf());
    const Quat facing = Object("Main Camera").GetTransform().Rotation();
    // The absolute value is taken because q and -q are the same rotation. The camera is turned by
    // 10 degrees so that the check means something: a hint left unturned would give cos(5
    // degrees), about 0.996, and fail.
    EXPECT_GT(std::abs(glm::dot(Hint("Raise").GetTransform().Rotation(), facing)), 0.9999f)
        << "the shown hint turns with the camera";
    Align();
    Press('f', kTwoSteps);
    Frames(1);
    EXPECT_EQ(prop->messages, 0) << "not this step's key";
    Align();
    Press('e', kTwoSteps);
    Frames(1);
    EXPECT_EQ(prop->messages, 2) << "two fixed steps saw the press; the step has not been finished";
    EXPECT_EQ(operation->currOperationId, 0);

    pad->GetTransform().SetPosition(Vec3(12, 1, 0));
    Frames(2);
    EXPECT_FALSE(Hint("Raise").ActiveSelf()) << "leaving hides the hint";
}

TEST_F(UserOperationTest, APressInAFrameWithoutAFixedStepIsKeptForTheNextStep) {
    Load(false);
    MovePadToPlayer();
    Align();
    Press('e', kQuiet);
    EXPECT_EQ(prop->messages, 0);
    // The release is already queued when this frame runs, so the message comes from the remembered
    // press and not from a key still held.
    Frames(1, Clock::kFixedDeltaTime);
    EXPECT_EQ(prop->messages, 1);
    Frames(3);
    EXPECT_EQ(prop->messages, 1) << "sent once";
}

TEST_F(UserOperationTest, AFinishedStepBlocksTheNextUntilTheTargetAllowsItAndTheLastSwitchesOff) {
    Load(true);
    MovePadToPlayer();
    Align();
    Press('e', kTwoSteps);
    Frames(1);
    EXPECT_EQ(prop->messages, 1) << "the finished step is not sent again";
    EXPECT_EQ(operation->currOperationId, 1);
    EXPECT_FALSE(Hint("Raise").ActiveSelf());
    EXPECT_FALSE(Hint("Ride").ActiveSelf()) << "blocked";
    Align();
    Press('f', kTwoSteps);
    Frames(1);
    EXPECT_EQ(prop->messages, 1) << "blocked steps ignore their key";

    // Finishing a step is not enough to go on; the next one stays blocked, hint included, until
    // this call.
    operation->CanDoNext(true);
    Frames(2);
    EXPECT_TRUE(Hint("Ride").ActiveSelf());
    Align();
    Press('f', kTwoSteps);
    Frames(1);
    EXPECT_EQ(prop->messages, 2);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Enabled());
    EXPECT_FALSE(Hint("Ride").ActiveSelf());

    // A respawn does not rearm a pad whose last step is done, in contrast to a trigger.
    operation->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    Align();
    Press('f', kTwoSteps);
    Frames(1);
    EXPECT_EQ(prop->messages, 2) << "done for good, also after a respawn";
    EXPECT_TRUE(operation->IsDone());
}

}  // namespace
}  // namespace sl
