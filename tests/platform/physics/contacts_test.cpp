/*
 * Moves colliders together and apart and checks which contact notices their objects hear, and in
 * what order. The listeners append lines to one shared list, and TakeLines() empties it, so a
 * check sees the notices sent since the last take. The trigger tests slide a probe along z into a
 * wall; the solid test drops a ball on a floor and also reads the stored Collision. A move or a
 * changed setting is followed by Steps() before its notices are checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace sl::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// Destroys whatever it enters, at once.
class Destroyer final : public Component {
public:
    // Runs while the notices of the same contact are still being handed out, so the sender must
    // cope with a collider that vanishes between two listeners.
    void OnTriggerEnter(Collider& other) override { Engine::Current().DestroyImmediate(other.Object()); }
};

/// Hears only enters and exits; stays reach the default handler.
class EdgeLog final : public Component {
public:
    // The prefix is a fixed "Edge", not the object's name, so these lines can be told from those
    // of a ContactLog on the same object.
    void OnTriggerEnter(Collider& other) override { ContactLines().push_back("Edge.Enter:" + other.Name()); }
    void OnTriggerExit(Collider& other) override { ContactLines().push_back("Edge.Exit:" + other.Name()); }
};

/// A kinematic probe: a trigger box on a child of a body, with loggers on both objects, and a
/// solid box it passes through.
class Contacts : public PhysicsTest {
protected:
    // The probe is built as a child of the carrier, so carrier must stay declared before probe:
    // members are initialised in the order of their declaration.
    Contacts() : carrier(Object("Carrier", {0, 0, 0})), probe(Box("Probe", {0, 0, 0}, Vec3(1), &carrier)) {
        body = &carrier.AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        probe.SetIsTrigger(true);
        carrier.AddComponent<ContactLog>();
        probe.Object().AddComponent<ContactLog>();
        wall = &Box("Wall", {0, 0, 5}, Vec3(1));
        wall->Object().AddComponent<ContactLog>();
    }
    // Moves the carrier and the probe follows as its child. The unit boxes overlap while z lies
    // between 4 and 6: at 4.2 the probe reaches to 4.7 and the wall begins at 4.5.
    void MoveTo(float z) { carrier.GetTransform().SetPosition({0, 0, z}); }

    SceneObject& carrier;
    BoxCollider& probe;
    Rigidbody* body = nullptr;
    BoxCollider* wall = nullptr;
};

TEST_F(Contacts, EnterStayEveryStepThenExitToBothSidesAndTheBodysObject) {
    Steps(1);
    EXPECT_THAT(TakeLines(), IsEmpty());
    MoveTo(4.2f);
    Steps(1);
    EXPECT_THAT(TakeLines(), ElementsAre("Probe.TriggerEnter:Wall", "Carrier.TriggerEnter:Wall",
                                         "Wall.TriggerEnter:Probe"));
    // Two steps give the same three lines twice: a stay is sent per step, not once per contact.
    Steps(2);
    EXPECT_THAT(TakeLines(),
                ElementsAre("Probe.TriggerStay:Wall", "Carrier.TriggerStay:Wall", "Wall.TriggerStay:Probe",
                            "Probe.TriggerStay:Wall", "Carrier.TriggerStay:Wall", "Wall.TriggerStay:Probe"));
    MoveTo(10);
    // The second step adds nothing, which shows that the exit is sent once.
    Steps(2);
    EXPECT_THAT(TakeLines(),
                ElementsAre("Probe.TriggerExit:Wall", "Carrier.TriggerExit:Wall", "Wall.TriggerExit:Probe"));
}

TEST_F(Contacts, SwitchingOffSendsNoExitAndOnSendsANewEnter) {
    MoveTo(5);
    Steps(1);
    TakeLines();
    probe.SetEnabled(false);
    Steps(2);
    EXPECT_THAT(TakeLines(), IsEmpty());
    probe.SetEnabled(true);
    Steps(1);
    EXPECT_THAT(TakeLines(), ElementsAre("Probe.TriggerEnter:Wall", "Carrier.TriggerEnter:Wall",
                                         "Wall.TriggerEnter:Probe"));
    // The other side going off (its object inactive) also ends the pair silently.
    wall->Object().SetActive(false);
    // The lines are not taken between the two changes, so an exit sent on deactivation would stand
    // ahead of the enters and fail the exact match below.
    Steps(1);
    wall->Object().SetActive(true);
    Steps(1);
    EXPECT_THAT(TakeLines(), ElementsAre("Probe.TriggerEnter:Wall", "Carrier.TriggerEnter:Wall",
                                         "Wall.TriggerEnter:Probe"));
}

TEST_F(Contacts, IgnoredPairsAndLayersAreSilentEvenForTriggers) {
    MoveTo(5);
    Physics::IgnoreCollision(probe, *wall);
    Steps(2);
    EXPECT_THAT(TakeLines(), IsEmpty());
    // Asked with the arguments swapped: an ignored pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(*wall, probe));
    Physics::IgnoreCollision(probe, *wall, false);
    Steps(1);
    // Three lines are one enter for the probe, the carrier and the wall.
    EXPECT_EQ(TakeLines().size(), 3u);

    constexpr int kProxyLayer = 9;
    probe.Object().SetLayer(kProxyLayer);
    // Set through Physics2D, read back through Physics with the layers swapped, and undone through
    // the engine's layers: the three share one table. Unlike a switched-off collider, a pair
    // parted by its layers does get an exit.
    Physics2D::IgnoreLayerCollision(kProxyLayer, 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, kProxyLayer));
    Steps(1);
    EXPECT_THAT(TakeLines(),
                ElementsAre("Probe.TriggerExit:Wall", "Carrier.TriggerExit:Wall", "Wall.TriggerExit:Probe"));
    engine.Layers().SetCollide(kProxyLayer, 0, true);
    Steps(1);
    EXPECT_EQ(TakeLines().size(), 3u);
}

TEST_F(Contacts, TriggersMeetTriggersAndDisabledComponentsStillHear) {
    wall->SetIsTrigger(true);
    // Switching the logger off does not silence it; the wall's line is still expected below.
    wall->Object().GetComponent<ContactLog>()->SetEnabled(false);
    MoveTo(5);
    Steps(1);
    EXPECT_THAT(TakeLines(), ElementsAre("Probe.TriggerEnter:Wall", "Carrier.TriggerEnter:Wall",
                                         "Wall.TriggerEnter:Probe"));
}

TEST_F(Contacts, NothingWithoutABody) {
    // The wall has no body of its own, so with this one off the overlapping pair has none and is
    // not reported until the body returns.
    body->SetEnabled(false);
    MoveTo(5);
    Steps(2);
    EXPECT_THAT(TakeLines(), IsEmpty());
    body->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(TakeLines().size(), 3u);
}

TEST_F(Contacts, DestroyingTheOtherSideDuringANoticeIsSafe) {
    // The probe's second component destroys the wall as soon as it is entered.
    probe.Object().AddComponent<Destroyer>();
    MoveTo(5);
    Steps(1);
    // The probe's logger was added before the Destroyer and so hears the enter first. The wall is
    // gone after that, and the notices still due to the carrier and the wall are dropped.
    EXPECT_THAT(TakeLines(), ElementsAre("Probe.TriggerEnter:Wall"));
    EXPECT_EQ(engine.Find("Wall"), nullptr);
    Steps(2);
    EXPECT_THAT(TakeLines(), IsEmpty());
}

TEST_F(Contacts, AComponentJoiningAnObjectThatHeardNothingHearsTheNextStep) {
    BoxCollider& quiet = Box("Quiet", {0, 0, 5}, Vec3(1));
    MoveTo(5);
    // The enter goes by in these steps while Quiet has no listener. The logger added afterwards
    // therefore starts with a stay, not with a late enter.
    Steps(2);
    TakeLines();
    quiet.Object().AddComponent<ContactLog>();
    Steps(1);
    // The wall stands in the same place and reports too, so the check looks for one line instead
    // of matching the whole list.
    EXPECT_THAT(TakeLines(), Contains("Quiet.TriggerStay:Probe"));
    // One that leaves stays to the default hears no more of them, but still hears the exit.
    quiet.Object().AddComponent<EdgeLog>();
    Steps(2);
    EXPECT_THAT(TakeLines(), Not(Contains(HasSubstr("Edge."))));
    MoveTo(10);
    Steps(1);
    EXPECT_THAT(TakeLines(), Contains("Edge.Exit:Probe"));
}

class SolidContacts : public PhysicsTest {};

TEST_F(SolidContacts, ReportPointsNormalsAndRelativeVelocity) {
    // A ball falls onto a long floor.
    Box("Floor", {0, -0.5f, 0}, {100000, 1, 4}).Object().AddComponent<ContactLog>();
    SphereCollider& ball = Ball("Ball", {0, 1, 0}, 0.5f);
    ball.Object().AddComponent<Rigidbody>();
    auto& log = ball.Object().AddComponent<ContactLog>();
    // Stops at the first step that reports a hit, so the first stored collision is the landing.
    // The limit of 100 steps keeps a missed contact from looping forever.
    for (int i = 0; i < 100 && log.collisions.empty(); ++i) Steps(1);
    std::vector<std::string> lines = TakeLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Floor.CollisionEnter:Ball");
    EXPECT_EQ(lines[1], "Ball.CollisionEnter:Floor");
    const Collision& hit = log.collisions[0];
    EXPECT_EQ(hit.collider->Name(), "Floor");
    // The floor has a collider but no Rigidbody, so there is no body to name.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05);
    EXPECT_NEAR(glm::length(hit.contacts[0].normal - Vec3(0, 1, 0)), 0, 1e-3) << "from the floor to the ball";
    // The floor stands still, so the ball's speed towards it is the fall speed: sqrt(2 g h) for h 0.5.
    EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 0.5f), 0.25f);

    // Ends the life of what hit refers to, so hit must not be read below this line.
    log.collisions.clear();
    Steps(3);
    EXPECT_THAT(TakeLines(), testing::Each(testing::HasSubstr("CollisionStay")));
    ball.GetTransform().SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_THAT(TakeLines(), ElementsAre("Floor.CollisionExit:Ball", "Ball.CollisionExit:Floor"));
}

}  // namespace
}  // namespace sl::test
