/*
 * Checks how water passes between touching pipe ends, how tanks fill and drain, and how gauges
 * follow, by building JSON scenes and stepping frames. The tank tests join a full source, a tank
 * with a closed drain and a gauge, then read scales and active flags after counted frames. The
 * pipe tests put two ends in contact and vary the rule that decides the link. The last group lets
 * a gauge run by time without a tank. Signal objects act as recorders whose active flags show what
 * fired.
 */
#include "mechanisms/water/water_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mechanisms/scene_path.h"
#include "mechanisms/water/pipe_link.h"
#include "mechanisms/water/water_box_sign.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/player_fixture.h"

namespace sl {
namespace {

/// A pipe end: a trigger box with the kinematic body contacts need, and optionally a flow child.
std::string Pipe(const std::string& name, const std::string& at, const std::string& settings = "",
                 bool flow = false, bool flowShown = false, bool enabled = true) {
    std::string children;
    if (flow)
        children = R"(, "children": [{"name": "Flow", "active": )" +
                   std::string(flowShown ? "true" : "false") + "}]";
    // `at` and `settings` are spliced in as raw JSON, so `at` must be a whole array and `settings`
    // a list of members without outer commas. The comma before `settings` is written only when
    // there are any, which keeps the text valid without them.
    return R"({"name": ")" + name + R"(", "position": )" + at + R"(, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "PipeLink", "enabled": )" +
           (enabled ? "true" : "false") + (settings.empty() ? "" : ", " + settings) + "}]" + children + "}";
}

// A source that is always full feeds a tank whose input end touches the source's output end.
// The tank starts at y scale `startY`; its drain (an output end with a flow child) starts closed.
std::string TankScene(float startY, float duration) {
    // Out sits at x 2 under a source at the origin, and In sits at the origin of a tank at x 2, so
    // both boxes share one centre and touch. Drain lies 8 units away along z, clear of both. In
    // and Drain have local y 0, so a change of the tank's y scale does not move them.
    return R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Signals", "children": [{"name": "Filled", "active": false}, {"name": "FlowStarted", "active": false},
     {"name": "FlowStopped", "active": false}]},
  {"name": "Source", "components": [{"type": "WaterBox", "OutputPipe": "Source/Out"}], "children": [)" +
           Pipe("Out", "[2, 0, 0]", "", true, true) + R"(]},
  {"name": "Gauge", "children": [{"name": "Bar", "scale": [1, 0, 1]}, {"name": "Handle"}, {"name": "Full", "active": false},
     {"name": "Warning"}]},
  {"name": "Tank", "position": [2, 0, 0], "scale": [1, )" +
           std::to_string(startY) + R"(, 1], "components": [
     {"type": "WaterBox", "InputPipe": "Tank/In", "OutputPipe": "Tank/Drain", "FullDuration": )" +
           std::to_string(duration) + R"(, "ActivateWhenFull": ["Signals/Filled"]},
     {"type": "WaterBoxSign", "LevelSign": "Gauge/Bar", "LevelHandle": "Gauge/Handle", "FullSign": "Gauge/Full",
      "WarningSign": "Gauge/Warning", "LevelSignFullScale": 2, "LevelHandleFullHeight": 1}], "children": [)" +
           Pipe("In", "[0, 0, 0]") + ", " +
           Pipe(
               "Drain", "[0, 0, 8]",
               R"("triggersWhenFlowStart": ["Signals/FlowStarted"], "triggersWhenFlowStop": ["Signals/FlowStopped"])",
               true, false, false) +
           "]}]}";
}

// A test calls `Load` before anything else, since that fills `tank` and `drain`. Both point at
// components of the running scene and are not owned here.
class WaterBoxTest : public test::PlayerFixture {
protected:
    SceneObject& Any(std::string_view path) { return test::AnyObject(GetEngine(), path); }
    static constexpr int kFramesPerSecond = 30;

    void Load(float startY, float duration) {
        WriteScene("Tanks", TankScene(startY, duration));
        Start("Tanks");
        tank = Any("Tank").GetComponent<WaterBox>();
        drain = Any("Tank/Drain").GetComponent<PipeLink>();
        ASSERT_TRUE(tank && drain);
    }
    float TankY() { return Any("Tank").GetTransform().LocalScale().y; }
    float BarY() { return Any("Gauge/Bar").GetTransform().LocalScale().y; }
    float HandleY() { return Any("Gauge/Handle").GetTransform().LocalPosition().y; }
    bool Shown(const char* path) { return Any(path).ActiveSelf(); }
    // Rounds to the nearest frame, so a float product just under a whole number loses none: 2.2 s
    // gives 66 frames and 0.3 s gives 9.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * kFramesPerSecond))); }

    WaterBox* tank = nullptr;
    PipeLink* drain = nullptr;
};

TEST_F(WaterBoxTest, ArrivingWaterFillsTheTankAndItsGaugeOverFullDuration) {
    Load(0.0f, 4.0f);
    Frames(3);
    ASSERT_TRUE(Any("Tank/In").GetComponent<PipeLink>()->IsLinked()) << "the touching ends link";
    EXPECT_EQ(tank->Direction(), 1.0f);
    Seconds(2.0f);
    // The look trails the level by one frame.
    const float share = TankY() / WaterBox::kFullScale.y;
    // The tolerance is one frame's share of the run, 1/30 s of 4 s or about 0.0083, plus a little
    // for rounding.
    EXPECT_NEAR(share, tank->FillTime() / 4.0f, 1.0f / 30 / 4 + 1e-4f);
    // The bar's full scale is 2 and the handle's full height is 1, so at half level they stand
    // near 1 and 0.5.
    EXPECT_NEAR(BarY(), 2.0f * share, 1e-4f) << "the gauge gets the fill fraction";
    EXPECT_NEAR(HandleY(), share, 1e-4f);
    EXPECT_FALSE(Shown("Gauge/Full"));
    EXPECT_TRUE(Shown("Gauge/Warning"));

    Seconds(2.2f);
    // 4.2 s have run by now, and the exact comparison holds because fill time stops at the
    // duration.
    EXPECT_EQ(tank->FillTime(), 4.0f);
    EXPECT_NEAR(TankY(), 0.95f, 1e-4f);
    EXPECT_NEAR(Any("Tank").GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(Shown("Gauge/Full"));
    EXPECT_FALSE(Shown("Gauge/Warning"));
    EXPECT_EQ(BarY(), 2.0f);
    EXPECT_TRUE(Shown("Signals/Filled"));
    EXPECT_FALSE(Shown("Tank/Drain/Flow")) << "a closed drain pours nothing";
}

TEST_F(WaterBoxTest, TheFirstFillingFrameShowsTheWakeScaleOnTheGauge) {
    Load(0.19f, 4.0f);
    // Fill time is below zero until filling begins, so the loop ends on the first frame that adds
    // water, or after five frames at the latest.
    for (int i = 0; i < 5 && tank->FillTime() < 0.0f; ++i) Frames(1);
    ASSERT_NEAR(tank->FillTime(), 1.0f / 30, 1e-5f) << "one frame of filling";
    // That frame showed fill time 0: the wake scale, 0.19 of 0.95.
    EXPECT_NEAR(BarY(), 2.0f * 0.2f, 1e-5f);
    EXPECT_NEAR(TankY(), 0.19f, 1e-6f);
}

TEST_F(WaterBoxTest, AnOpenDrainRunsTheWaterOutClosingItHoldsTheLevel) {
    Load(0.0f, 1.0f);
    Seconds(1.5f);
    ASSERT_EQ(tank->FillTime(), 1.0f);
    Any("Source").GetComponent<WaterBox>()->OutputPipe->SetEnabled(true);
    // Cut the supply: the tank's input end leaves the source's.
    Any("Source/Out").GetTransform().SetPosition(Vec3(-20, 0, 0));
    Frames(3);
    ASSERT_FALSE(Any("Tank/In").GetComponent<PipeLink>()->IsLinked());
    // With no supply and a closed drain the water has nowhere to come from or go, so a whole
    // second must change nothing.
    Seconds(1.0f);
    EXPECT_EQ(tank->FillTime(), 1.0f) << "a full tank with its drain closed holds";
    EXPECT_EQ(tank->Direction(), 0.0f);

    drain->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(Shown("Tank/Drain/Flow")) << "an open drain that leads nowhere pours";
    EXPECT_TRUE(Shown("Signals/FlowStarted"));
    EXPECT_FALSE(Shown("Signals/Filled")) << "draining undoes the full objects";
    // Cleared by hand, so the check at the end can tell whether reopening the drain fires the
    // start array a second time.
    Any("Signals/FlowStarted").SetActive(false);
    Seconds(0.3f);
    drain->SetEnabled(false);
    Frames(1);
    const float held = tank->FillTime();
    // Ten open frames take about a third of a second from a fill time of 1, so 0.8 leaves a wide
    // margin.
    EXPECT_LT(held, 0.8f);
    Seconds(0.5f);
    EXPECT_EQ(tank->FillTime(), held) << "closing mid-drain freezes the level";

    drain->SetEnabled(true);
    Seconds(1.0f);
    EXPECT_EQ(tank->FillTime(), WaterBox::kEmpty);
    EXPECT_FALSE(tank->HasWater());
    EXPECT_FALSE(Shown("Tank/Drain/Flow")) << "an empty tank stops pouring";
    EXPECT_TRUE(Shown("Signals/FlowStopped"));
    EXPECT_FALSE(Shown("Signals/FlowStarted")) << "the flow started once";
    // The bar's scale in the scene has y 0, and that is the look the gauge returns to when empty.
    EXPECT_EQ(BarY(), 0.0f) << "the gauge is back at its empty look";
    EXPECT_TRUE(Shown("Gauge/Warning"));
}

TEST_F(WaterBoxTest, ATankWithoutFillTimeFillsAtOnceWithoutAScaleToShow) {
    // With a duration of 0 a full tank has a fill time of 0, and dividing one by the other would
    // give no number. The tank keeps the y scale of 0.5 it was loaded with, while the full objects
    // still switch on.
    Load(0.5f, 0.0f);
    Frames(4);
    EXPECT_EQ(tank->FillTime(), 0.0f);
    EXPECT_TRUE(Shown("Signals/Filled"));
    EXPECT_TRUE(Shown("Gauge/Full"));
    const Vec3 scale = Any("Tank").GetTransform().LocalScale();
    EXPECT_EQ(scale, Vec3(1.0f, 0.5f, 1.0f)) << "no fill fraction, no NaN";
}

// Pairs of pipe ends brought together: whether end A links with end B.
struct LinkCase {
    const char* name;
    std::string a;  // settings of A
    bool aFlow;     // A is an output end
    bool aFlowShown;
    bool shareParent;
    Vec3 cameraYaw;  // camera rotation
    bool linked;
};

class PipeLinkTest : public test::PlayerFixture, public testing::WithParamInterface<LinkCase> {};

TEST_P(PipeLinkTest, LinksOnlyWhenItsRulesAllow) {
    const LinkCase& c = GetParam();
    // Boxes 0.5 wide with centres 0.1 apart overlap, so A and B touch in every case and only the
    // rule under test decides the link.
    const std::string a = Pipe("A", "[0, 0, 0]", c.a, c.aFlow, c.aFlowShown);
    const std::string b = Pipe("B", "[0.1, 0, 0]");
    // C is there to be named as a partner that A does not touch; 30 units keep it out of reach.
    const std::string c2 = Pipe("C", "[30, 0, 0]");
    const std::string pipes = c.shareParent ? R"({"name": "One", "children": [)" + a + ", " + b + "]}, " + c2
                                            : R"({"name": "P1", "children": [)" + a +
                                                  R"(]}, {"name": "P2", "children": [)" + b + "]}, " + c2;
    WriteScene("Pipes", R"({"version": 1, "objects": [
      {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "rotation": )" +
                            std::string("[") + std::to_string(c.cameraYaw.x) + ", " +
                            std::to_string(c.cameraYaw.y) + ", 0]" +
                            R"(, "components": [{"type": "Camera"}]}, )" + pipes + "]}");
    Start("Pipes");
    Frames(3);
    SceneObject* end = GetEngine().Find(c.shareParent ? "One/A" : "P1/A");
    ASSERT_TRUE(end);
    const PipeLink* pipe = end->GetComponent<PipeLink>();
    EXPECT_EQ(pipe->IsLinked(), c.linked);
    if (c.linked) {
        EXPECT_EQ(pipe->LinkTarget()->Object().Name(), "B");
        // The linked output case starts with its flow shown, so an inactive flow here means that
        // linking switched it off.
        if (c.aFlow) EXPECT_FALSE(end->FindChild("Flow")->ActiveSelf()) << "linking stops the own flow";
    }
}

// The gate cases share one direction and differ only in a camera turned 90 degrees about y; the
// output cases differ only in whether the flow child starts active. NamedPartner names the end
// that A touches. OtherPartner names the distant C, which bars the link with B although the two
// touch.
INSTANTIATE_TEST_SUITE_P(
    Rules, PipeLinkTest,
    testing::Values(LinkCase{"Plain", "", false, false, false, Vec3(0), true},
                    LinkCase{"SameParent", "", false, false, true, Vec3(0), false},
                    LinkCase{"NamedPartner", R"("TargetToLink": "P2/B")", false, false, false, Vec3(0), true},
                    LinkCase{"OtherPartner", R"("TargetToLink": "C")", false, false, false, Vec3(0), false},
                    LinkCase{"GateMet", R"("DirToCheck": [0, 0, 1])", false, false, false, Vec3(0), true},
                    LinkCase{"GateMissed", R"("DirToCheck": [0, 0, 1])", false, false, false, Vec3(0, 90, 0),
                             false},
                    LinkCase{"OutputPouring", "", true, true, false, Vec3(0), true},
                    LinkCase{"OutputDry", "", true, false, false, Vec3(0), false}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// Gauges without a tank run by time alone.
class TimedGaugeTest : public test::PlayerFixture {
protected:
    SceneObject& Any(std::string_view path) { return test::AnyObject(GetEngine(), path); }
    // `settings` follows a comma in the JSON, so it must hold at least one member. Calling `Load`
    // again writes a new scene under the same name and starts it, so one test can run two gauges
    // in turn.
    void Load(const std::string& settings) {
        WriteScene("Gauge", R"({"version": 1, "objects": [
          {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
          {"name": "Parts", "children": [{"name": "Bar", "scale": [1, 0.1, 1]}, {"name": "Full"}, {"name": "Warning"}]},
          {"name": "Gauge", "components": [{"type": "WaterBoxSign", "LevelSign": "Parts/Bar", "FullSign": "Parts/Full",
             "WarningSign": "Parts/Warning", )" +
                                settings + "}]}]}");
        Start("Gauge");
    }
    float BarY() { return Any("Parts/Bar").GetTransform().LocalScale().y; }
    bool Shown(const char* path) { return Any(path).ActiveSelf(); }
};

TEST_F(TimedGaugeTest, RunsUpToFullOrDownToEmptyOverItsDuration) {
    Load(R"("FullDuration": 1)");
    EXPECT_FALSE(Shown("Parts/Full"));
    // Half of the 30 frames in a one-second run; the 20 frames that follow carry it past the end.
    Frames(15);
    EXPECT_GT(BarY(), 0.4f);
    EXPECT_LT(BarY(), 0.6f);
    Frames(20);
    EXPECT_EQ(BarY(), 1.0f);
    EXPECT_TRUE(Shown("Parts/Full"));
    EXPECT_FALSE(Shown("Parts/Warning"));

    Load(R"("FullDuration": 1, "Opposite": true)");
    EXPECT_EQ(BarY(), 1.0f) << "an opposite gauge starts full";
    Frames(2);
    EXPECT_FALSE(Shown("Parts/Full"));
    Frames(35);
    // Empty is the bar's own scene scale of 0.1, not 0, and 37 frames are more than the run needs.
    EXPECT_NEAR(BarY(), 0.1f, 1e-5f);
    EXPECT_TRUE(Shown("Parts/Warning"));
}

TEST_F(TimedGaugeTest, AZeroLengthRunEndsAtOnceWithoutNaN) {
    Load(R"("FullDuration": 0)");
    Frames(2);
    EXPECT_EQ(BarY(), 1.0f);
    EXPECT_TRUE(Shown("Parts/Full"));
    // Calls `Fill` on a gauge that is already full, so the zero duration is met a second time.
    Any("Gauge").GetComponent<WaterBoxSign>()->Fill();
    Frames(3);
    EXPECT_FALSE(std::isnan(BarY()));
    EXPECT_TRUE(Shown("Parts/Full"));
}

}  // namespace
}  // namespace sl
