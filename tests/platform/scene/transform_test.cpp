/*
 * Checks how a scene object's local values, its parents and its world pose depend on one another.
 * The tests build small hierarchies through the engine fixture, change a transform at one level
 * and read the result at another, mostly against hand-worked numbers or a pose recorded before the
 * change. A parent mirrored on x is the usual stress case, because a negative scale flips
 * handedness and a rotation alone cannot express that. The last two tests cover what others learn
 * of a change: watcher calls, and the placement number that stands for the current world pose.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "recorder.h"

namespace sl::test {
namespace {

// Passes when each component differs by strictly less than the tolerance, so a tolerance of 0
// would reject even equal vectors. A NaN component fails too, because its comparison is false.
MATCHER_P2(NearVec, expected, tolerance, "") {
    *result_listener << "(" << arg.x << ", " << arg.y << ", " << arg.z << ")";
    return glm::all(glm::lessThan(glm::abs(arg - expected), Vec3(tolerance)));
}
testing::Matcher<Vec3> IsNear(Vec3 expected, float tolerance = 1e-4f) {
    return NearVec(expected, tolerance);
}

MATCHER_P(SameRotation, expected, "") {
    return ApproxEqual(arg, expected);
}

/// Counts the changes it is told of.
class Watch final : public TransformWatcher {
public:
    int changes = 0;
    void OnTransformChanged() override { ++changes; }
};

class Transforms : public EngineTest {
protected:
    /// A parent mirrored on x, moved and turned so nothing lines up by accident.
    SceneObject& Mirror() {
        // The values here are repeated by hand in the tests: the position (2, 1, -3) in the
        // round-trip test and the yaw of 30 in the reparenting test. Change them together.
        SceneObject& m = engine.CreateObject("Mirror");
        m.GetTransform().SetLocalPosition({2, 1, -3});
        m.GetTransform().SetLocalEulerAngles({0, 30, 0});
        m.GetTransform().SetLocalScale({-1, 1, 1});
        return m;
    }
};

// The comparison is exact on purpose. A quarter turn that left a rounding residue such as -4e-8 in
// place of 0 would fail here, while -0 still equals 0.
TEST_F(Transforms, AxesFollowTheLeftHandedConventionsExactlyForQuarterTurns) {
    struct Case {
        Vec3 euler;
        Vec3 right, up, forward;
    };
    // The last row pins the order of the turns. Up starts as (0, 1, 0), pitch +90 takes it to (0,
    // 0, 1), and yaw +90 then takes that to (1, 0, 0). With yaw applied first, up would end at (0,
    // 0, 1).
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},  // yaw +90 turns forward to +x
        {{90, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch +90 looks down
        {{0, 0, 90}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},  // roll +90 turns right to up
        {{0, 180, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{90, 90, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},  // z, then x, then y
    };
    Transform& t = engine.CreateObject("T").GetTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        t.SetEulerAngles(c.euler);
        EXPECT_EQ(t.Right(), c.right);
        EXPECT_EQ(t.Up(), c.up);
        EXPECT_EQ(t.Forward(), c.forward);
    }
}

TEST_F(Transforms, EulerAnglesReadBackInDegreesFromZeroTo360) {
    struct Case {
        Vec3 set, read;
    };
    // Negative angles wrap upwards (-90 reads as 270) and whole turns drop out (450 reads as 90,
    // 360 as 0). A pitch of -90 is the pole, where yaw and roll turn about the same line, so the
    // split between them is a choice: both must read 0.
    const Case cases[] = {
        {{-90, 0, 0}, {270, 0, 0}},       {{0, -90, 0}, {0, 270, 0}}, {{0, 0, -45}, {0, 0, 315}},
        {{0, 450, 0}, {0, 90, 0}},        {{360, 0, 0}, {0, 0, 0}},   {{30, 45, 60}, {30, 45, 60}},
        {{10, 200, 300}, {10, 200, 300}},
    };
    Transform& t = engine.CreateObject("T").GetTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set.x << " " << c.set.y << " " << c.set.z);
        t.SetLocalEulerAngles(c.set);
        Vec3 read = t.LocalEulerAngles();
        EXPECT_THAT(read, IsNear(c.read, 1e-3f));
        // The near check alone would accept -0.0001 for an expected 0. These bounds hold the range
        // to 0 inclusive and 360 exclusive.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
        }
    }
}

TEST_F(Transforms, WorldAndLocalRoundTripUnderAMirroredParent) {
    SceneObject& mirror = Mirror();
    SceneObject& kid = Child("Kid", mirror);
    Transform& p = mirror.GetTransform();
    Transform& t = kid.GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({10, 20, 30});
    t.SetLocalScale(
        {1, 1, 1});  // reparenting kept the world pose, which the turned mirror cannot keep square

    EXPECT_THAT(t.Position(), IsNear(p.TransformPoint({1, 2, 3})));
    // The mirror scales (1, 0, 0) to (-1, 0, 0) before turning and moving it, so the point lands
    // one unit against Right(), which ignores the scale.
    EXPECT_THAT(p.TransformPoint({1, 0, 0}), IsNear(Vec3(2, 1, -3) - p.Right()))
        << "points go through the mirror";
    // The expected scale is the parent's times the kid's, component by component; the kid's own
    // turn does not enter into it.
    EXPECT_THAT(t.LossyScale(), IsNear({-1, 1, 1}));

    Vec3 world{-4, 5, 6};
    t.SetPosition(world);
    EXPECT_THAT(t.Position(), IsNear(world));
    EXPECT_THAT(p.InverseTransformPoint(p.TransformPoint(world)), IsNear(world));
    Quat turn = FromEuler({15, 250, 5});
    t.SetRotation(turn);
    EXPECT_THAT(t.Rotation(), SameRotation(turn));
    // The pitch of 15 lies within 90 degrees of level, so these angles come back as they were set
    // and not as an equivalent triple.
    EXPECT_THAT(t.EulerAngles(), IsNear({15, 250, 5}, 1e-3f));

    // Axes come from rotation alone: the mirror never flips what they say.
    EXPECT_THAT(t.Forward(), IsNear(turn * axis::kForward));
    // Right cross up gives forward for an unmirrored set of axes. If the parent's negative scale
    // leaked into one axis, the product would point backwards.
    EXPECT_THAT(glm::cross(t.Right(), t.Up()), IsNear(t.Forward()));
    EXPECT_THAT(t.TransformDirection(axis::kForward), IsNear(t.Forward()));
    EXPECT_THAT(t.InverseTransformDirection(t.Forward()), IsNear(axis::kForward));
    EXPECT_THAT(t.InverseTransformVector(t.TransformVector({1, 2, 3})), IsNear({1, 2, 3}));
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseUnderMirroredParents) {
    struct Case {
        const char* name;
        Vec3 euler;
        bool pointsKept;  // a mirror and a turn off its axes cannot keep both the rotation and the shape
        Vec3 localScale;  // under the mirror
    };
    // In the quarter turn the object's z axis lies along the mirror's x, so the minus sign lands
    // on z: 0.5 becomes -0.5. Level keeps x on x, so 1 becomes -1 there. The oblique row's scale
    // is never read.
    const Case cases[] = {{"quarter turn", {0, 90, 0}, true, {1, 2, -0.5f}},
                          {"level", {0, 0, 0}, true, {-1, 2, 0.5f}},
                          {"oblique", {20, 75, 10}, false, {}}};
    SceneObject& mirror = Mirror();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Turned with the mirror so the object's axes line up with it in the quarter-turn cases.
        SceneObject& o = engine.CreateObject(c.name);
        Transform& t = o.GetTransform();
        t.SetPosition({5, -1, 2});
        // Yaw is applied last, so adding 30 to it equals turning the finished rotation by the
        // mirror's own 30. Relative to the mirror, the object is therefore turned by exactly
        // c.euler.
        t.SetEulerAngles(c.euler + Vec3(0, 30, 0));
        t.SetLocalScale({1, 2, 0.5f});
        const Vec3 position = t.Position();
        const Quat rotation = t.Rotation();
        // The point (1, 1, 1) involves all three axes, so a wrong scale or sign on one of them
        // moves it.
        const Vec3 corner = t.TransformPoint({1, 1, 1});

        o.SetParent(&mirror);
        EXPECT_EQ(o.Parent(), &mirror);
        EXPECT_THAT(t.Position(), IsNear(position));
        EXPECT_THAT(t.Rotation(), SameRotation(rotation));
        if (c.pointsKept) {
            EXPECT_THAT(t.TransformPoint({1, 1, 1}), IsNear(corner));
            EXPECT_THAT(t.LocalScale(), IsNear(c.localScale));
        }

        o.SetParent(nullptr);
        EXPECT_EQ(o.GetScene(), &scene);
        EXPECT_THAT(t.Position(), IsNear(position));
        EXPECT_THAT(t.Rotation(), SameRotation(rotation));
        // Leaving the mirror must undo the sign again, for example -0.5 back to 0.5 on z.
        if (c.pointsKept) EXPECT_THAT(t.LocalScale(), IsNear({1, 2, 0.5f}));
        engine.DestroyImmediate(o);
    }
}

TEST_F(Transforms, ReparentingWithoutKeepingTheWorldPoseKeepsLocalValues) {
    SceneObject& mirror = Mirror();
    SceneObject& o = engine.CreateObject("O");
    o.GetTransform().SetLocalPosition({1, 0, 0});
    o.SetParent(&mirror, false);
    EXPECT_EQ(o.GetTransform().LocalPosition(), Vec3(1, 0, 0));
    EXPECT_THAT(o.GetTransform().Position(), IsNear(mirror.GetTransform().TransformPoint({1, 0, 0})));

    o.SetParent(&o);
    SceneObject& kid = Child("Kid", o);
    // O already hangs under the mirror and the kid under O, so this call would close a loop. It
    // must leave the mirror a root.
    mirror.SetParent(&kid);
    EXPECT_EQ(mirror.Parent(), nullptr) << "no cycles";
}

TEST_F(Transforms, WatchersHearOfChangesToTheirObjectAndItsAncestors) {
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& kid = Child("Kid", parent);
    SceneObject& sibling = engine.CreateObject("Sibling");
    Watch watch, siblingWatch;
    kid.GetTransform().AddWatcher(&watch);
    sibling.GetTransform().AddWatcher(&siblingWatch);

    kid.GetTransform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(watch.changes, 1) << "also for an object never read since it was made";
    (void)kid.GetTransform().Position();
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_EQ(watch.changes, 2);
    // A yaw of 90 turns the kid's local (1, 0, 0) to (0, 0, -1), which also proves that the
    // position read before the turn was not reused.
    EXPECT_THAT(kid.GetTransform().Position(), IsNear({0, 0, -1}));
    // One call is expected although reparenting keeps the world pose.
    kid.SetParent(&sibling);
    EXPECT_EQ(watch.changes, 3);
    (void)kid.GetTransform().Position();
    sibling.GetTransform().SetLocalScale({-1, 1, 1});
    EXPECT_EQ(watch.changes, 4);
    // The sibling's watcher hears of its own scaling but not of having gained a child.
    EXPECT_EQ(siblingWatch.changes, 1);

    kid.GetTransform().RemoveWatcher(&watch);
    kid.GetTransform().Translate({0, 1, 0});
    EXPECT_EQ(watch.changes, 4);
}

// What is kept from a placement is keyed by it alone, so no two placements may share one.
TEST_F(Transforms, APlacementChangesWithTheObjectOrAnAncestorAndIsNeverShared) {
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& kid = Child("Kid", parent);
    SceneObject& other = engine.CreateObject("Other");
    const Transform& t = kid.GetTransform();
    EXPECT_NE(t.Placement(), other.GetTransform().Placement());
    EXPECT_NE(t.Placement(), parent.GetTransform().Placement());

    std::uint64_t seen = t.Placement();
    (void)t.Position();
    EXPECT_EQ(t.Placement(), seen) << "reading changes nothing";
    // The order matters: the parent's turn and scale must come before "new parent", after which
    // that object is no longer an ancestor. The last entry writes back the position just read, and
    // even that must give a new placement.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"own move",
         [&] {
             kid.GetTransform().SetLocalPosition({1, 2, 3});
         }},
        {"parent's turn",
         [&] {
             parent.GetTransform().SetLocalEulerAngles({0, 30, 0});
         }},
        {"parent's scale",
         [&] {
             parent.GetTransform().SetLocalScale({-1, 1, 1});
         }},
        {"new parent", [&] { kid.SetParent(&other); }},
        {"the same position again", [&] { kid.GetTransform().SetPosition(kid.GetTransform().Position()); }},
    };
    for (const auto& c : changes) {
        c.change();
        EXPECT_NE(t.Placement(), seen) << c.what;
        EXPECT_NE(t.Placement(), other.GetTransform().Placement()) << c.what;
        // Each change is compared with the placement just before it, and the pose is read in
        // between, so the next change starts from an up-to-date transform.
        seen = t.Placement();
        (void)t.Position();
    }
}

}  // namespace
}  // namespace sl::test
