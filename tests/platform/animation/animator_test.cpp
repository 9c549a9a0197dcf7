/*
 * Drives Animator with controllers written as JSON text: the library parses the text, the animator
 * finds the controller by name, and frames then advance its states, transitions and layers. What
 * happens is observed through state names, through the transforms of a small body and arm, and
 * through a shared log that test behaviours write to. The behaviour types must be registered
 * before a controller text names them, which the fixture's constructor takes care of. Bad texts
 * are checked to yield no controller and a single error.
 */
#include "platform/animation/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation_fixture.h"
#include "platform/math/rotation.h"
#include "support/expect_errors.h"

namespace sl::test {
namespace {

using testing::ElementsAre;

// The behaviours are created from the controller text, so a test holds no pointer to them and
// reads this shared list instead. It outlives a test, which is why the fixture clears it.
std::vector<std::string>& Heard() {
    static std::vector<std::string> lines;
    return lines;
}

/// Writes what its state tells it as "<Tag> enter" and so on.
struct Probe final : StateBehaviour {
    std::string Tag;
    // Off by default, so the expected logs list enters and exits without a line per frame.
    bool LogUpdates = false;
    // These names are the keys that a behaviour's entry in the controller text may set. A value of
    // the wrong kind, such as a number for Tag, makes the whole controller fail to load.
    static void Describe(StructInfo<Probe>& type) {
        type.Field("Tag", &Probe::Tag).Field("LogUpdates", &Probe::LogUpdates);
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
        Heard().push_back(Tag + " enter");
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override {
        if (LogUpdates) Heard().push_back(Tag + " update");
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { Heard().push_back(Tag + " exit"); }
};

/// Drops its animator's controller from inside the call that tells it of its state.
struct Dropper final : StateBehaviour {
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        animator.SetController(nullptr);
    }
};

/// Takes the root motion itself and keeps it.
class Mover final : public Component, public RootMotionReceiver {
public:
    // Sum of the per-frame deltas since creation. The receiver does not pass them on to the
    // transform, so the object stays where it is.
    Vec3 taken{0};
    void OnAnimatorMove(Animator& animator) override { taken += animator.DeltaPosition(); }
};

class AnimatorTest : public AnimationTest {
protected:
    AnimatorTest() {
        StateBehaviourTypes::Get().Add<Probe>("Probe");
        StateBehaviourTypes::Get().Add<Dropper>("Dropper");
        Heard().clear();
    }
    // Every controller goes into the library under the name "Test", so a later call replaces what
    // the name finds, and a test can give the same controller to further objects by that name.
    Animator& Make(const std::string& controllerText, SceneObject& on) {
        ControllerRef c = Library().AddControllerText("Test", controllerText);
        EXPECT_TRUE(c);
        Animator& a = on.AddComponent<Animator>();
        a.SetControllerName("Test");
        return a;
    }
    // Clips address the arm by its path below the object that carries the animator, so "Arm" is
    // found under the body.
    SceneObject& body = Object("Body");
    SceneObject& arm = Object("Arm", &body);
};

// Builds a two-state machine per case, in which B can be reached from A through one condition on
// P. The first frame must stay in A, and after the setter a single frame decides.
TEST_F(AnimatorTest, ConditionsOfEachKindSteerTheTransition) {
    struct Case {
        const char* type;
        const char* mode;
        float threshold;
        const char* start;  // a default under which the condition does not hold
        void (*set)(Animator&);
        bool moves;
    };
    // Each default fails its own condition, otherwise the machine would leave A before the setter
    // runs. The pair at 0.6 and 0.5 against a threshold of 0.5 shows that Greater is strict.
    const Case cases[] = {
        {"Float", "Greater", 0.5f, "0", [](Animator& a) { a.SetFloat("P", 0.6f); }, true},
        {"Float", "Greater", 0.5f, "0", [](Animator& a) { a.SetFloat("P", 0.5f); }, false},
        {"Float", "Less", 0.5f, "1", [](Animator& a) { a.SetFloat("P", 0.4f); }, true},
        {"Int", "Equals", 3, "0", [](Animator& a) { a.SetInteger("P", 3); }, true},
        {"Int", "Equals", 3, "0", [](Animator& a) { a.SetInteger("P", 2); }, false},
        {"Int", "NotEqual", 3, "3", [](Animator& a) { a.SetInteger("P", 2); }, true},
        {"Bool", "If", 0, "false", [](Animator& a) { a.SetBool("P", true); }, true},
        {"Bool", "If", 0, "false", [](Animator& a) { a.SetBool("P", false); }, false},
        {"Bool", "IfNot", 0, "true", [](Animator& a) { a.SetBool("P", false); }, true},
        {"Trigger", "If", 0, "0", [](Animator& a) { a.SetTrigger("P"); }, true},
        {"Trigger", "If", 0, "0", [](Animator&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.mode);
        std::string text = std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type +
                           R"(", "default": )" + c.start + R"(}],
            "layers": [{"name": "Base", "states": [
                {"name": "A", "transitions": [{"to": "B", "conditions": [
                    {"parameter": "P", "mode": ")" +
                           c.mode + R"(", "threshold": )" + std::to_string(c.threshold) +
                           R"(}]}]},
                {"name": "B"}]}]})";
        SceneObject& o = Object("Case");
        Animator& a = Make(text, o);
        Frames(1, 0.1);
        EXPECT_TRUE(a.CurrentStateInfo(0).IsName("A"));
        c.set(a);
        Frames(1, 0.1);
        EXPECT_EQ(a.CurrentStateInfo(0).IsName("B"), c.moves);
        // Removed before the next case registers its own controller under the same name, so no
        // earlier animator is still running then.
        engine.DestroyImmediate(o);
    }
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionThatFiresAndWaitsWhileNoneCanUseIt) {
    // At 0.1 s a frame the clip lasts three frames, after which exit time 1 takes Jump back to
    // Idle.
    Ramp("Jump", "Arm", "position", "[0, 0, 0]", "[0, 1, 0]", 0.3f);
    Animator& a = Make(R"({"parameters": [{"name": "Jump", "type": "Trigger"}],
        "layers": [{"name": "Base", "states": [
            {"name": "Idle", "transitions": [{"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}]}]},
            {"name": "Jump", "clip": "Jump", "transitions": [{"to": "Idle", "exitTime": 1}]}]}]})",
                       body);
    Frames(1, 0.1);
    a.SetTrigger("Jump");
    Frames(1, 0.1);
    EXPECT_TRUE(a.CurrentStateInfo(0).IsName("Base.Jump"));
    // Set again while jumping: nothing in Jump tests it, so it waits for Idle.
    a.SetTrigger("Jump");
    Frames(3, 0.1);
    EXPECT_TRUE(a.CurrentStateInfo(0).IsName("Idle"));
    // The waiting trigger is still set when Idle is reached, so the next frame jumps again without
    // another SetTrigger.
    Frames(1, 0.1);
    EXPECT_TRUE(a.CurrentStateInfo(0).IsName("Jump"));
    Frames(3, 0.1);
    EXPECT_TRUE(a.CurrentStateInfo(0).IsName("Idle"));
    // Five idle frames leave ample time for another jump, which would happen if the second
    // transition had not cleared the trigger.
    Frames(5, 0.1);
    EXPECT_TRUE(a.CurrentStateInfo(0).IsName("Idle")) << "the trigger fired a second time";
}

// "Stand" is named as the default because Walk is listed first. Both clips hold the arm still, at
// x 0 and x 10, so x is ten times the weight of the incoming state.
TEST_F(AnimatorTest, ATransitionBlendsOverItsDurationAndBehavioursHearEnterUpdateExit) {
    Ramp("Stand", "Arm", "position", "[0, 0, 0]", "[0, 0, 0]");
    Ramp("Walk", "Arm", "position", "[10, 0, 0]", "[10, 0, 0]", 1, true);
    Animator& a = Make(R"({"parameters": [{"name": "Go", "type": "Bool"}],
        "layers": [{"name": "Base", "default": "Stand", "states": [
            {"name": "Walk", "clip": "Walk", "behaviours": [{"type": "Probe", "Tag": "walk"}]},
            {"name": "Stand", "clip": "Stand", "behaviours": [{"type": "Probe", "Tag": "stand"}],
             "transitions": [{"to": "Walk", "duration": 0.5,
                              "conditions": [{"parameter": "Go", "mode": "If"}]}]}]}]})",
                       body);
    Frames(1, 0.1);
    a.SetBool("Go", true);
    std::vector<float> xs;
    std::vector<bool> blending;
    // The first frame starts the transition at weight 0, and each later one adds 0.1 / 0.5 = 0.2.
    // The sixth reaches weight 1 and ends it, so x is 10 and IsInTransition is false.
    for (int i = 0; i < 6; ++i) {
        Frames(1, 0.1);
        xs.push_back(arm.GetTransform().LocalPosition().x);
        blending.push_back(a.IsInTransition(0));
    }
    EXPECT_THAT(xs, testing::Pointwise(testing::FloatNear(1e-4f), {0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 10.0f}));
    EXPECT_THAT(blending, ElementsAre(true, true, true, true, true, false));
    // The new state is entered when the blend starts and the old one exits when it ends, so "walk
    // enter" comes before "stand exit".
    EXPECT_THAT(Heard(), ElementsAre("stand enter", "walk enter", "stand exit"));
}

// Guards the loops over behaviours and layers: a callback may take away the controller they are
// working on, so they have to notice this after a call and stop.
TEST_F(AnimatorTest, ABehaviourMayDropTheControllerFromInsideItsOwnCall) {
    Animator& a = Make(R"({"parameters": [{"name": "Go", "type": "Trigger"}],
        "layers": [{"name": "Base", "states": [
            {"name": "A", "behaviours": [{"type": "Probe", "Tag": "a"}],
             "transitions": [{"to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]}]},
            {"name": "B", "behaviours": [{"type": "Dropper"}, {"type": "Probe", "Tag": "b"}]}]},
        {"name": "Second", "states": [{"name": "C", "behaviours": [{"type": "Probe", "Tag": "c"}]}]}]})",
                       body);
    Frames(1, 0.1);
    a.SetTrigger("Go");
    // The first frame enters B, where Dropper clears the controller. The second runs the animator
    // without one.
    Frames(2, 0.1);
    EXPECT_EQ(a.Controller(), nullptr);
    EXPECT_EQ(a.LayerCount(), 0);
    // B's later behaviour and the second layer hear nothing once the controller is gone.
    EXPECT_THAT(Heard(), ElementsAre("a enter", "c enter"));
}

// Base holds the arm at the origin and Carry at (4, 8, 0), so the pose is the upper one scaled by
// its weight: 0.25 gives (1, 2, 0).
TEST_F(AnimatorTest, UpperLayersLieOverTheBaseByTheirWeight) {
    Ramp("Hang", "Arm", "position", "[0, 0, 0]", "[0, 0, 0]");
    Ramp("Lift", "Arm", "position", "[4, 8, 0]", "[4, 8, 0]");
    Animator& a = Make(R"({"layers": [
        {"name": "Base", "states": [{"name": "Hang", "clip": "Hang"}]},
        {"name": "Carry", "states": [{"name": "Lift", "clip": "Lift"}]}]})",
                       body);
    EXPECT_EQ(a.LayerCount(), 2);
    EXPECT_EQ(a.LayerIndex("Carry"), 1);
    EXPECT_EQ(a.LayerWeight(1), 0) << "upper layers start off unless the file says otherwise";
    for (float w : {0.0f, 0.25f, 1.0f}) {
        a.SetLayerWeight(1, w);
        Frames(1, 0.1);
        EXPECT_TRUE(ApproxEqual(arm.GetTransform().LocalPosition(), Vec3(4, 8, 0) * w)) << w;
    }
    // The call is accepted but has no effect, since the lowest layer has nothing beneath it to
    // blend with.
    a.SetLayerWeight(0, 0);
    EXPECT_EQ(a.LayerWeight(0), 1) << "the base layer always weighs 1";
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectAlongItsFacingOrGoesToTheReceiver) {
    // The empty path addresses the animator's own object. This track is the source of root motion,
    // at 2 units along z per second.
    Ramp("Walk", "", "position", "[0, 0, 0]", "[0, 0, 2]", 1, true);
    const std::string machine =
        R"({"layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "Walk"}]}]})";
    Animator& a = Make(machine, body);
    a.ApplyRootMotion = true;
    body.GetTransform().SetEulerAngles({0, 90, 0});
    // 1.5 s at 2 units per second make 3 units, counted on across the loop's wrap and not pulled
    // back to the start. The yaw of 90 degrees turns the clip's +z into world +x.
    Frames(15, 0.1);  // one and a half loops
    EXPECT_TRUE(ApproxEqual(body.GetTransform().Position(), Vec3(3, 0, 0)))
        << body.GetTransform().Position().x;

    SceneObject& other = Object("Other");
    Mover& mover = other.AddComponent<Mover>();
    Animator& b = other.AddComponent<Animator>();
    b.SetControllerName("Test");
    b.ApplyRootMotion = true;
    // Half a second hands the receiver 2 * 0.5 = 1 unit along z.
    Frames(5, 0.1);
    EXPECT_NEAR(mover.taken.z, 1, 1e-4f);
    EXPECT_EQ(other.GetTransform().Position(), Vec3(0)) << "a receiver decides whether the object moves";

    // Without root motion the root's own track sets its position directly.
    SceneObject& plain = Object("Plain");
    plain.AddComponent<Animator>().SetControllerName("Test");
    Frames(5, 0.1);
    EXPECT_NEAR(plain.GetTransform().LocalPosition().z, 1, 1e-4f);
}

// A target on the x axis lies 90 degrees to the side of a head that faces +z, and the weight
// scales that turn. The cases share one head, so going from 90 to 45 to 0 also shows that the turn
// does not add up from frame to frame.
TEST_F(AnimatorTest, HeadLookTurnsTheHeadBoneByWeightWithinItsClamp) {
    SceneObject& head = Object("Head", &body);
    Animator& a = Make(R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})", body);
    a.HeadBone = "Head";
    struct Case {
        Vec3 target;
        float weight, clamp;
        float expectedYaw;
    };
    // Yaw is reported from 0 to 360, so a turn of 45 degrees to the left reads as 315.
    const Case cases[] = {
        {{10, 0, 0}, 1, 0, 90},
        {{10, 0, 0}, 0.5f, 0, 45},
        {{10, 0, 0}, 0, 0, 0},
        {{-10, 0, 0}, 1, 0.75f, 315},  // at most 45 degrees of its 90
    };
    for (const Case& c : cases) {
        a.SetLookAtPosition(c.target);
        a.SetLookAtWeight(c.weight, 0, 1, 0, c.clamp);
        Frames(1, 0.1);
        EXPECT_NEAR(ToEuler(head.GetTransform().LocalRotation()).y, c.expectedYaw, 1e-3f)
            << c.weight << " " << c.clamp;
    }
}

TEST_F(AnimatorTest, PlayAndCrossFadeSwitchByNameOrPathAndSpeedScalesTime) {
    // Two seconds from scale 1 to 3. The Rate parameter defaults to 2, so 0.25 s of frame time
    // advances the clip by 0.5 s, which is a quarter of it and scale 1.5.
    Ramp("Spin", "Arm", "scale", "[1, 1, 1]", "[3, 3, 3]", 2);
    Animator& a = Make(R"({"parameters": [{"name": "Rate", "type": "Float", "default": 2}],
        "layers": [{"name": "Base", "states": [{"name": "Idle"},
            {"name": "Spin", "clip": "Spin", "speedParameter": "Rate"}]}]})",
                       body);
    a.Play("Base.Spin");
    Frames(1, 0.25);
    EXPECT_NEAR(a.CurrentStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    EXPECT_NEAR(arm.GetTransform().LocalScale().x, 1.5f, 1e-4f);
    // The animator's speed multiplies the state's own, so -1 * 2 takes back the same 0.5 s and
    // returns to the start.
    a.Speed = -1;
    Frames(1, 0.25);
    EXPECT_NEAR(a.CurrentStateInfo(0).normalizedTime, 0.0f, 1e-5f);

    a.Speed = 1;
    // The duration is in seconds, not a share of the clip, so two frames of 0.1 s complete it. The
    // transition is already reported before any frame runs.
    a.CrossFadeInFixedTime("Idle", 0.2f);
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_TRUE(a.NextStateInfo(0).IsName("Idle"));
    Frames(2, 0.1);
    EXPECT_TRUE(a.CurrentStateInfo(0).IsName("Idle"));
    EXPECT_EQ(arm.GetTransform().LocalScale(), Vec3(1)) << "a state without a clip leaves values at rest";

    a.SetFloat("Missing", 1);  // a warning, no error, nothing changed
    // The type has to match along with the name.
    EXPECT_FALSE(a.HasParameter("Rate", ParameterType::Int));
    EXPECT_TRUE(a.HasParameter("Rate", ParameterType::Float));
}

TEST_F(AnimatorTest, AnimatorsOnUnscaledTimeKeepMovingWhileTimeStandsStill) {
    Ramp("Slide", "Arm", "position", "[0, 0, 0]", "[1, 0, 0]", 1);
    Make(R"({"layers": [{"name": "Base", "states": [{"name": "Slide", "clip": "Slide"}]}]})", body);
    SceneObject& menu = Object("Menu");
    // Named "Arm" so that the controller's track finds it below the menu, just as it finds the
    // body's arm.
    SceneObject& button = Object("Arm", &menu);
    Animator& unscaled = menu.AddComponent<Animator>();
    unscaled.UpdateMode = AnimationUpdateMode::UnscaledTime;
    unscaled.SetControllerName("Test");
    // With a scale of 0 the body's animator gets no time at all, while the menu's receives the
    // full 5 * 0.1 s and moves its button half way.
    Time::SetTimeScale(0);
    Frames(5, 0.1);
    EXPECT_EQ(arm.GetTransform().LocalPosition().x, 0);
    EXPECT_NEAR(button.GetTransform().LocalPosition().x, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, EachBadControllerIsOneErrorNamingItsPlace) {
    // Less obvious cases: a transition with neither condition nor exit time is refused, so is a
    // Float tested with If, and a misspelt key is an error instead of being ignored.
    const char* cases[] = {
        R"({"layers": []})",
        R"({"layers": [{"name": "Base", "states": [{"name": "A", "transitions": [{"to": "Nowhere", "exitTime": 1}]}]}]})",
        R"({"layers": [{"name": "Base", "states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
        R"({"parameters": [{"name": "F", "type": "Float"}], "layers": [{"name": "Base", "states": [{"name": "A",
            "transitions": [{"to": "A", "conditions": [{"parameter": "F", "mode": "If"}]}]}]}]})",
        R"({"parameters": [{"name": "F", "type": "Real"}], "layers": [{"name": "Base", "states": [{"name": "A"}]}]})",
        R"({"layers": [{"name": "Base", "states": [{"name": "A", "behaviours": [{"type": "Nobody"}]}]}]})",
        R"({"layers": [{"name": "Base", "states": [{"name": "A", "behaviours": [{"type": "Probe", "Tag": 3}]}]}]})",
        R"({"layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "A"}]}]})",
        R"({"layers": [{"name": "Base", "states": [{"name": "A"}] })",
        R"({"layers": [{"name": "Base", "states": [{"name": "A", "transitons": []}]}]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Scoped to one round, so that every text has to account for its own single error and
        // cannot borrow one from its neighbours.
        ExpectErrors one(1);
        EXPECT_FALSE(Library().AddControllerText("Bad", text));
    }
    // An unknown controller name is reported once, even though a frame is run after it was set.
    ExpectErrors missing(1);
    SceneObject& o = Object("Lost");
    o.AddComponent<Animator>().SetControllerName("NotThere");
    Frames(1, 0.1);
}

}  // namespace
}  // namespace sl::test
