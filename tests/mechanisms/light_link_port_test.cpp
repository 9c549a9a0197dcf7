/*
 * Follows light as it passes from port to port, along beams and through contact, up to the port
 * that keeps it. Most chains use partners fixed in the scene text, so a test lights the first port
 * and polls frames until the last one is lit, then checks that the light has left what lies
 * behind. Port status tells how far a link has come, from unlinked over linking to linked, and a
 * link from the player's head port also holds the player's controls meanwhile. Other tests break a
 * link halfway, drive a beam directly, or move the camera and the ports to make and part a
 * contact.
 */
#include "mechanisms/light/light_link_port.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/shipped_player_level.h"
#include "mechanisms/light/character_light_ports.h"
#include "mechanisms/light/light_link.h"
#include "mechanisms/light_level.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/character_behavior.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

// Beside the shipped player, chains joined by fixed partners, so that no camera decides what
// touches:
// - Source -> A ==beam== B -> Target: relays A and B pass the light on to the target.
// - Far -> C ==beam== Away, the target sitting at the beam's far end (named in the beam's list).
// - H ==beam== HB -> HeadTarget, for a link from the player's head port to H.
constexpr std::string_view kChainObjects = R"(
  {"name": "Source", "components": [
     {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Light/Port"]},
     {"type": "LightLinkPort", "LinkPort": "A", "Flicking": false, "LightenClr": [0, 1, 0, 1]}]},
  {"name": "A", "components": [{"type": "LightLinkPort", "LightenClr": [0, 0, 0, 1]}], "children": [
     {"name": "Beam", "components": [
        {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Light/Beam"]},
        {"type": "LightLink"}],
      "children": [{"name": "B", "components": [
        {"type": "LightLinkPort", "LightenClr": [0, 0, 0, 1], "LinkPort": "Target"}]}]}]},
  {"name": "Target", "components": [{"type": "LightLinkPort"}]},
  {"name": "Far", "components": [{"type": "LightLinkPort", "LinkPort": "C"}]},
  {"name": "C", "components": [{"type": "LightLinkPort", "LightenClr": [0, 0, 0, 1], "LightLink": "FarBeam"}]},
  {"name": "FarBeam", "components": [
     {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Light/Beam"]},
     {"type": "LightLink", "LightPorts": ["C", "Away"]}]},
  {"name": "Away", "components": [{"type": "LightLinkPort"}]},
  {"name": "H", "components": [{"type": "LightLinkPort", "LightenClr": [0, 0, 0, 1]}], "children": [
     {"name": "Beam", "components": [
        {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Light/Beam"]},
        {"type": "LightLink", "Speed": 2}],
      "children": [{"name": "HB", "components": [
        {"type": "LightLinkPort", "LightenClr": [0, 0, 0, 1], "LinkPort": "HeadTarget"}]}]}]},
  {"name": "HeadTarget", "components": [{"type": "LightLinkPort"}]},
  {"name": "Lone", "components": [{"type": "LightLinkPort", "LightenClr": [0, 0, 0, 1], "LightLink": "LoneBeam"}]},
  {"name": "LoneBeam", "components": [
     {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Light/Beam"]},
     {"type": "LightLink", "LightPorts": ["Lone"], "DarkenWhenLinked": false}]}
)";

// A lamp whose beam ends in "Touch", a bodiless port at the player's head: light reaches the head
// port only through their contact.
constexpr std::string_view kHeadContactObjects = R"(
  {"name": "Lamp", "components": [{"type": "LightLinkPort", "LinkPort": "Near", "Flicking": false}]},
  {"name": "Near", "components": [{"type": "LightLinkPort", "LightenClr": [0, 0, 0, 1], "LightLink": "Run"}]},
  {"name": "Run", "components": [
     {"type": "MeshRenderer", "mesh": "Cube"}, {"type": "MeshMaterials", "materials": ["Light/Beam"]},
     {"type": "LightLink", "LightPorts": ["Near", "Touch"]}]},
  {"name": "Touch", "layer": "LinkPort", "position": [-2, 2.05, 0], "rotation": [0, 180, 0],
   "scale": [0.3, 0.3, 0.3], "components": [
     {"type": "BoxCollider", "isTrigger": true},
     {"type": "LightLinkPort", "LightenClr": [0, 0, 0, 1], "LightLink": "Run"}]}
)";

// Gives the tests the shipped player standing at x = -2 among the chain objects, with short ways
// to reach ports, the player's lock and the head port. The helpers dereference what they look up,
// so the level must be running and the named objects must exist.
class LightLinkPortTest : public test::ShippedPlayerLevel {
protected:
    // Writing the scene here lets Begin start it several times within one test. A test with a
    // different layout writes its own scene under another name before starting it.
    LightLinkPortTest() : ShippedPlayerLevel({}, {"Textures"}) {
        WriteScene("Level_1", test::LightLevel(-2, kChainObjects));
    }

    void Begin() { StartAndLand(); }
    LightLinkPort& Port(std::string_view path) { return *Object(path).GetComponent<LightLinkPort>(); }
    // The player is held in two places, the controller's lock and the input manager's ban. Either
    // one left set counts as locked, so an EXPECT_FALSE on this demands that both have been
    // released.
    bool Locked() const { return controller->IsLocked || InputManager::Instance()->ForbidInput; }
    // The head port belongs to the player, so it is reached through the player's
    // CharacterLightPorts and not by a path like the level's ports.
    LightLinkPort& Head() { return *player->GetComponent<CharacterLightPorts>()->HeadLightPort; }
    /// The player's head port lights up and starts its link to the head target.
    void StartHeadLink(bool stopWhenLinked, bool stopWhenLinking) {
        // Partner and flags are set before the head light is switched on, so the link that starts
        // in the frame below already finds them. Setting them later would let that frame run
        // without a partner.
        LightLinkPort& head = Head();
        head.LinkPort = &Port("H");
        head.LockPlayerWhenLink = true;
        head.StopLinkWhenLinked = stopWhenLinked;
        head.StopLinkWhenLinking = stopWhenLinking;
        player->GetComponent<CharacterLightPorts>()->ActivateHeadLight(true, true);
        Frames(1);
    }
};

// The light goes Source, A, beam, B, Target. Besides the arrival, the test checks what stays
// behind: dark relays, a source marked as linked, and a save record for the two ends alone.
TEST_F(LightLinkPortTest, ALinkCarriesTheLightToTheTargetAndRecordsBothEnds) {
    Begin();
    LightLinkPort& source = Port("Source");
    LightLinkPort& target = Port("Target");
    source.Lighten(false, false, false, false);
    // The renderer is kept because its material colour is read twice: green while the source is
    // lit, and something else once the light has gone.
    Renderer& shape = *Object("Source").GetComponent<Renderer>();
    EXPECT_EQ(MaterialsOf(shape)->Material()->GetColor("_Color"), Color(0, 1, 0, 1))
        << "a lit source shows it";
    EXPECT_TRUE(source.IsLightSource());
    EXPECT_FALSE(Port("A").IsLightSource()) << "a relay is no source";
    EXPECT_FALSE(Port("B").IsLightSource()) << "a beam end is no source";

    // The poll stops at the first frame in which the target is lit, or gives up after 30. The
    // assertion ends the test there, as the checks below mean nothing for light still under way.
    ASSERT_TRUE(FramesUntil(30, [&] { return target.bLighten; })) << "the light arrives";
    EXPECT_FALSE(source.bLighten) << "the source goes dark";
    EXPECT_FALSE(Port("A").bLighten);
    EXPECT_FALSE(Port("B").bLighten) << "the chain goes dark";
    EXPECT_EQ(source.Status(), EPS_LINKED);
    EXPECT_NE(MaterialsOf(shape)->Material()->GetColor("_Color"), Color(0, 1, 0, 1));
    // The target's status is read a little after its arrival, since it settles in the frames that
    // follow and not necessarily in the one that lights it.
    Frames(2);
    EXPECT_EQ(target.Status(), EPS_UNLINK) << "a target with no delay is ready to pass the light on";

    // Each saved entry is a port's index, a colon, a number and a comma. Comparing the whole
    // strings also proves that the relays A and B leave no entry, although the light passed
    // through them.
    level->SaveAllLevelPrefs();
    const PrefStore& store = Prefs();
    EXPECT_EQ(store.GetString("LinkPortLightenedList"), std::to_string(target.Index()) + ":0,");
    EXPECT_EQ(store.GetString("LinkPortDarkenedList"), std::to_string(source.Index()) + ":2,");
    EXPECT_EQ(Head().Index(), -1) << "the head port is never numbered";
}

// A target is marked as linking before the light reaches it. If a break left that mark in place,
// the next light would arrive at a port still busy with the old link, so the test breaks a link
// midway and then repeats it.
TEST_F(LightLinkPortTest, ABrokenChainDoesNotLeaveItsTargetSwallowingTheNextLink) {
    Begin();
    LightLinkPort& far = Port("Far");
    LightLinkPort& away = Port("Away");
    far.Lighten(false, false, false, false);
    Frames(1);
    // Both conditions matter for what follows: the far target is already claimed and the beam is
    // still running, so the break falls in the middle of the link.
    ASSERT_EQ(away.Status(), EPS_LINKING);
    ASSERT_TRUE(Object("FarBeam").GetComponent<LightLink>()->IsLinking());

    // The chain breaks while the light is under way: its target is abandoned.
    far.LinkPort = nullptr;
    // The partner is cleared before the reset, so the port, which stays lit, has nothing to link
    // to in the next frame. With the partner still set it could start over before the abandoned
    // state is seen.
    far.ResetLinkPort();
    Frames(1);
    EXPECT_EQ(away.Status(), EPS_UNLINK);
    // The abandoned target carries a mark that forces it dark. It has to be gone after the second
    // link, as checked at the end, or the new light would be swallowed.
    EXPECT_TRUE(away.ForceDark());
    EXPECT_FALSE(Port("C").bLighten) << "what was reached goes dark";

    // Joined again, the lit source links anew and the light reaches the far end.
    far.LinkPort = &Port("C");
    // Setting the partner again is enough: the port was not relit, so the new link starts from the
    // light it kept.
    ASSERT_TRUE(FramesUntil(30, [&] { return away.bLighten; })) << "the second link lights the target";
    EXPECT_EQ(far.Status(), EPS_LINKED);
    EXPECT_FALSE(away.ForceDark());
}

// The two stop flags give four combinations, and the outcome must be the same in each: held one
// frame after the link starts, free again soon after the head target lights.
TEST_F(LightLinkPortTest, AHeadLinkHoldsThePlayerAndLetsGoWhenItCompletes) {
    // Whichever stop flag is off, completing the link gives the player back.
    const struct {
        bool stopWhenLinked, stopWhenLinking;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "StopLinkWhenLinked " << c.stopWhenLinked
                                        << ", StopLinkWhenLinking " << c.stopWhenLinking);
        // Starting the level again for each case brings back an unheld player and dark ports, so a
        // lock left over from one combination cannot show up in the next.
        Begin();
        StartHeadLink(c.stopWhenLinked, c.stopWhenLinking);
        EXPECT_TRUE(controller->IsLocked) << "the link holds the player";
        EXPECT_TRUE(InputManager::Instance()->ForbidInput);
        ASSERT_TRUE(FramesUntil(60, [&] { return Port("HeadTarget").bLighten; }));
        // Letting go is not tied to the frame in which the target lights, so a few frames pass
        // before the lock is read.
        Frames(3);
        EXPECT_FALSE(Locked()) << "the completed link lets go";
        EXPECT_TRUE(game->CanMove);
    }
}

// The respawn handlers are called by hand, with null arguments, while the target is still linking.
// Port and beam each keep their own part of the link, so both are told.
TEST_F(LightLinkPortTest, ARespawnDuringALinkAbandonsItsTargetAndLetsThePlayerGo) {
    Begin();
    LightLinkPort& target = Port("HeadTarget");
    StartHeadLink(true, true);
    LightLinkPort& head = Head();
    ASSERT_EQ(target.Status(), EPS_LINKING);
    ASSERT_TRUE(controller->IsLocked);

    head.onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    Object("H/Beam").GetComponent<LightLink>()->onPlayerRespawnInThisCheckpoint(nullptr, nullptr);
    EXPECT_EQ(target.Status(), EPS_UNLINK);
    // The target holds a way to call its source back when it lights. It must be cleared, or a
    // later light from elsewhere would complete a link the source has given up.
    EXPECT_FALSE(target.TargetPortLighten) << "the target no longer calls the source back";
    EXPECT_EQ(head.Status(), EPS_UNLINK);
    EXPECT_FALSE(head.bLighten);
    Frames(3);
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(target.bLighten);

    // Lit again, the source finds its target anew.
    head.Lighten(false, false, false, false);
    // LinkPort is not set again here: the partner given in StartHeadLink has survived the respawn,
    // so lighting the head port is enough to start the chain.
    ASSERT_TRUE(FramesUntil(60, [&] { return target.bLighten; })) << "the source links again";
}

// Drives the beam directly, with no source behind it. Entering at C, the first in the beam's list,
// runs towards Away; entering at Away runs back.
TEST_F(LightLinkPortTest, ABeamRunsTowardsItsFarEndAndStopsWithoutLightingIt) {
    Begin();
    LightLink& beam = *Object("FarBeam").GetComponent<LightLink>();
    LightLinkPort& c = Port("C");
    LightLinkPort& away = Port("Away");
    Material& material = *MaterialsOf(*Object("FarBeam").GetComponent<Renderer>())->Material();
    // Switched off so that the beam keeps its final offset and colour after a run, where the test
    // can still read them.
    beam.DarkenWhenLinked = false;

    // C is dark at this point, so the call is refused. Setting bLighten by hand below is what
    // makes the same call succeed.
    beam.Linking(&c);
    EXPECT_FALSE(beam.IsLinking()) << "an unlit entry port starts nothing";
    c.bLighten = true;
    beam.Linking(&c);
    EXPECT_TRUE(beam.IsLinking());
    EXPECT_FALSE(c.bLighten) << "the entry goes dark as the light leaves it";
    // Stopped before a frame has passed. The ten frames after it show that no remainder of the run
    // goes on to light Away, and the offset sits at its dark value.
    beam.UnLinking();
    Frames(10);
    EXPECT_FALSE(away.bLighten) << "a stopped run lights nothing";
    EXPECT_FLOAT_EQ(material.GetTextureOffset("_MainTex").x, LightLink::kDarkOffset);

    // Towards entry 1 the offset slides to +Dir/2, towards entry 0 to -Dir/2; it stays there.
    c.bLighten = true;
    beam.Linking(&c);
    ASSERT_TRUE(FramesUntil(10, [&] { return away.bLighten; }));
    EXPECT_FLOAT_EQ(material.GetTextureOffset("_MainTex").x, 0.5f * beam.Dir);
    EXPECT_EQ(material.GetColor("_TintColor"), beam.LightenClr);
    // Away was lit by the run before, which satisfies the rule that the entry port must be lit, so
    // the return needs no preparation. With a Dir of 1, for example, the offset ends at 0.5 on the
    // way out and at -0.5 on the way back.
    beam.Linking(&away);
    ASSERT_TRUE(FramesUntil(10, [&] { return !beam.IsLinking(); }));
    EXPECT_FLOAT_EQ(material.GetTextureOffset("_MainTex").x, -0.5f * beam.Dir);
}

// The beam's list names Lone and nothing else, so there is no port to light at the other end. The
// run must still finish and slide the offset to the side of entry 1.
TEST_F(LightLinkPortTest, ABeamWithOneNamedEndRunsTowardsItsEmptySecondEnd) {
    Begin();
    LightLink& beam = *Object("LoneBeam").GetComponent<LightLink>();
    LightLinkPort& lone = Port("Lone");
    lone.bLighten = true;
    beam.Linking(&lone);
    ASSERT_TRUE(FramesUntil(10, [&] { return !beam.IsLinking(); }));
    Material& material = *MaterialsOf(*Object("LoneBeam").GetComponent<Renderer>())->Material();
    EXPECT_FLOAT_EQ(material.GetTextureOffset("_MainTex").x, 0.5f * beam.Dir);
}

// The route is Lamp, Near, the beam Run, Touch and then the head port. Touch names no partner, so
// the last step depends on the two ports being in contact.
TEST_F(LightLinkPortTest, TheHeadPortTakesLightFromALevelPortItTouches) {
    WriteScene("Level_2", test::LightLevel(-2, kHeadContactObjects));
    StartAndLand("Level_2");
    LightLinkPort& head = Head();
    // The head port has to be shown before it can touch anything. The frames after it give the
    // contact time to be noticed, and the lamp is lit once the pair stands.
    player->GetComponent<CharacterLightPorts>()->ActivatePorts(true, false);
    Frames(3);
    // Contact is recorded on both ports, so the pair is checked from either side.
    ASSERT_EQ(Port("Touch").TouchingPort(), &head) << "the shown head port touches the level port";
    EXPECT_EQ(head.TouchingPort(), &Port("Touch"));

    Port("Lamp").Lighten(false, false, false, false);
    ASSERT_TRUE(FramesUntil(30, [&] { return head.bLighten; })) << "the light reaches the head";
    EXPECT_FALSE(Port("Lamp").bLighten);
    EXPECT_EQ(Port("Lamp").Status(), EPS_LINKED);
}

// Two ports whose boxes overlap: they pair only while they face the same way and the camera
// looks at their faces.
constexpr std::string_view kContactScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Source", "layer": "LinkPort", "rotation": [0, 180, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
     {"type": "LightLinkPort"}]},
  {"name": "End", "layer": "LinkPort", "position": [0.4, 0, 0], "rotation": [0, 180, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
     {"type": "LightLinkPort", "LightenClr": [0, 0, 0, 1]}],
   "children": [{"name": "Beam", "components": [{"type": "LightLink"}]}]},
  {"name": "Other", "layer": "LinkPort", "position": [5, 0, 0], "rotation": [0, 180, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
     {"type": "LightLinkPort"}]},
  {"name": "Twin", "layer": "LinkPort", "position": [5.4, 0, 0], "rotation": [0, 180, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
     {"type": "LightLinkPort"}]},
  {"name": "Turned", "layer": "LinkPort", "position": [5, 0.4, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true}, {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
     {"type": "LightLinkPort", "LightenClr": [0, 0, 0, 1]}],
   "children": [{"name": "Beam", "components": [{"type": "LightLink"}]}]}]})";

// Source and End lie 0.4 apart, face alike and pair. Other and Twin also overlap and face alike,
// but neither has a beam. Turned has one and overlaps Other, but faces the opposite way. Each near
// miss therefore lacks one condition.
TEST_F(LightLinkPortTest, PortsPairOnlyFacingAlikeAndSeenFromTheirFront) {
    WriteScene("Contact", kContactScene);
    // This scene has no player, so it uses Start and not StartAndLand.
    Start("Contact");
    Frames(3);
    LightLinkPort& source = Port("Source");
    EXPECT_EQ(source.TouchingPort(), &Port("End"));
    EXPECT_EQ(Port("Other").TouchingPort(), nullptr) << "neither a source nor a port facing away pairs";
    EXPECT_EQ(Port("Twin").TouchingPort(), nullptr);
    EXPECT_EQ(Port("Turned").TouchingPort(), nullptr);

    // The camera moves into the plane of the ports at z = 0, so it looks at their edges and not
    // their faces. The ports stay where they are, which shows that an existing pair is tested
    // again as the view changes.
    Object("Camera").GetTransform().SetPosition(Vec3(10, 0, 0));
    Frames(3);
    EXPECT_EQ(source.TouchingPort(), nullptr) << "seen from the side, the pair is dropped";

    Object("Camera").GetTransform().SetPosition(Vec3(0, 0, -10));
    Frames(3);
    // The pair must be standing again here; otherwise the null after the move would prove nothing.
    ASSERT_EQ(source.TouchingPort(), &Port("End"));
    // At x = 3 the port is 3 from Source and 2 from Other, so it leaves its partner without
    // meeting a new one.
    Object("End").GetTransform().SetPosition(Vec3(3, 0, 0));
    Frames(3);
    EXPECT_EQ(source.TouchingPort(), nullptr) << "a port moved off parts";
}

}  // namespace
}  // namespace sl
