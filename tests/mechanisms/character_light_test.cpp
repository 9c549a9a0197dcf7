/*
 * Checks how the player's helmets and its head and feet light ports answer to a stored status, to
 * being hidden from the camera and to being shaded from a light. The activator and the occluder
 * both act on the player's one CharacterLightPorts: the first lights the head while the character
 * is hidden, the second shows the ports while it is shaded. They start disabled in the scene, so a
 * test switches on just those it needs after StartAndLand(), then moves things and runs frames
 * before it looks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "level/shipped_player_level.h"
#include "mechanisms/light/character_light_activator.h"
#include "mechanisms/light/character_light_ports.h"
#include "mechanisms/light/light_link_port.h"
#include "mechanisms/light/light_occluder.h"
#include "mechanisms/light_level.h"
#include "platform/render/light.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {
namespace {

// Beside the shipped player: "Screen" stands between the camera and the player and hides it;
// "Roof" shades it from the sun "Beam" above, which points straight down.
constexpr std::string_view kLightObjects = R"(
  {"name": "Screen", "position": [0, 1, -5],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 5, 0.5]},
                  {"type": "CharacterLightActivator", "enabled": false}]},
  {"name": "Beam", "position": [0, 10, 0], "rotation": [90, 0, 0],
   "components": [{"type": "Light", "lightType": "Directional"}]},
  {"name": "Roof", "position": [0, 5, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 0.5, 4]},
                  {"type": "LightOccluder", "LightTm": "Beam", "enabled": false}]},
  {"name": "LowScreen", "position": [0, 0.75, -5],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 1.6, 0.5]},
                  {"type": "CharacterLightActivator", "enabled": false}]},
  {"name": "Boxless", "position": [0, 5, 0],
   "components": [{"type": "LightOccluder", "LightTm": "Beam", "enabled": false}]}
)";
// "LowScreen" hides the body, which ends at 1.8, but not the place of the hidden head port above
// it; "Boxless" is an occluder without its box.

class CharacterLightTest : public test::ShippedPlayerLevel {
protected:
    CharacterLightTest() : ShippedPlayerLevel({}) {
        WriteScene("Level_1", test::LightLevel(0, kLightObjects));
    }

    // Looked up at each call so that it follows `player` through tests that call StartAndLand()
    // more than once.
    CharacterLightPorts& Ports() { return *player->GetComponent<CharacterLightPorts>(); }
    // An empty reference counts as not shown, so a player without that helmet fails an expectation
    // instead of crashing the test.
    bool Shown(const Ref<SceneObject>& object) { return object && object->ActiveSelf(); }
    bool HeadShown() { return Ports().HeadLightPort->Object().ActiveSelf(); }
    bool FeetShown() { return Ports().FeetLightPort->Object().ActiveSelf(); }
};

TEST_F(CharacterLightTest, TheStoredHelmetComesBackWhenTheCharacterWakes) {
    // With no stored status no helmet shows. 0 gives the dark one, 1 the lit one with the head
    // port alight, and 2 both helmets with the head port unlit.
    const struct {
        std::optional<int> stored;
        bool dark, lit, headLit;
    } cases[] = {{std::nullopt, false, false, false},
                 {0, true, false, false},
                 {1, false, true, true},
                 {2, true, true, false}};
    StartAndLand();
    for (const auto& c : cases) {
        // The -1 is just a label for the missing key in a failure message; it is never stored.
        SCOPED_TRACE(testing::Message() << "stored " << c.stored.value_or(-1));
        if (c.stored) {
            Prefs().SetInt(CharacterLightPorts::kStatusKey, *c.stored);
        } else {
            Prefs().DeleteKey(CharacterLightPorts::kStatusKey);
        }
        StartAndLand();
        EXPECT_EQ(Shown(Ports().HelmetDark), c.dark);
        EXPECT_EQ(Shown(Ports().HelmetLight), c.lit);
        EXPECT_EQ(Ports().HeadLightPort->bLighten, c.headLit);
        EXPECT_EQ(HeadShown(), c.headLit) << "only a lit head port shows";
        EXPECT_FALSE(FeetShown());
    }

    // A level save writes what is shown, whatever the key says meanwhile.
    Prefs().DeleteKey(CharacterLightPorts::kStatusKey);
    // The last round stored 2, so both helmets are on the player now. With the key deleted, the
    // value can come only from what is shown.
    level->SaveAllLevelPrefs();
    EXPECT_EQ(Prefs().GetInt(CharacterLightPorts::kStatusKey, -1), CharacterLightPorts::kBothHelmets);
}

TEST_F(CharacterLightTest, HiddenBehindTheActivatorTheHeadLightsUntilTheActivatorGoes) {
    StartAndLand();
    SceneObject* screen = &Object("Screen");
    CharacterLightActivator& activator = *screen->GetComponent<CharacterLightActivator>();
    activator.SetEnabled(true);
    Frames(2);
    EXPECT_TRUE(Ports().HeadLightOccluded);
    EXPECT_TRUE(Ports().HeadLightPort->bLighten) << "hidden, the head lights";
    EXPECT_TRUE(HeadShown());
    // The result is read without running a frame, so it is this call itself that leaves the ports
    // alone while the character is hidden.
    Ports().ActivatePorts(true, false);
    EXPECT_FALSE(FeetShown()) << "while hidden, the ports are not switched";

    // Moved aside, the character is seen again: one corner out is enough.
    screen->GetTransform().SetPosition(Vec3(1.95, 1, -5));
    Frames(2);
    EXPECT_FALSE(Ports().HeadLightOccluded);
    EXPECT_FALSE(Ports().HeadLightPort->bLighten);

    screen->GetTransform().SetPosition(Vec3(0, 1, -5));
    Frames(2);
    ASSERT_TRUE(Ports().HeadLightOccluded);
    // No frame follows: disabling the activator has to clear the hidden state itself, as it will
    // not be updated again to do so.
    activator.SetEnabled(false);
    EXPECT_FALSE(Ports().HeadLightOccluded) << "a switched-off activator hides nothing";
    EXPECT_FALSE(Ports().HeadLightPort->bLighten);
    Ports().ActivatePorts(true, false);
    EXPECT_TRUE(FeetShown()) << "the ports can be shown again";
}

TEST_F(CharacterLightTest, InTheOccludersShadowThePortsShow) {
    StartAndLand();
    SceneObject* roof = &Object("Roof");
    roof->GetComponent<LightOccluder>()->SetEnabled(true);
    Frames(2);
    EXPECT_TRUE(FeetShown()) << "shaded from the sun";
    EXPECT_TRUE(HeadShown());

    // The roof now spans x 4 to 8. The beam points straight down, so its shadow no longer reaches
    // the player near x 0.
    roof->GetTransform().SetPosition(Vec3(6, 5, 0));
    Frames(2);
    EXPECT_FALSE(FeetShown()) << "out of the shadow";
    EXPECT_FALSE(HeadShown());

    // A lit head port stays shown; only the feet port goes.
    Ports().HeadLightPort->Object().SetActive(true);
    Ports().HeadLightPort->ForceLighten(false);
    Frames(1);
    EXPECT_TRUE(HeadShown());

    // The roof is still off to the side, so nothing but the change of light type can bring the
    // feet port back.
    Object("Beam").GetComponent<Light>()->type = LightType::Spot;
    Frames(1);
    EXPECT_TRUE(FeetShown()) << "a spot light always counts as shading";
}

TEST_F(CharacterLightTest, OnlyTheShownPartsOfTheCharacterNeedHiding) {
    StartAndLand();
    // The screen's top is at 0.75 + 0.8 = 1.55, lower than the body's 1.8; it hides the body
    // because it stands nearer the camera. There is little height to spare, so counting the
    // inactive helmets and ports would leave the character partly in view.
    Object("LowScreen").GetComponent<CharacterLightActivator>()->SetEnabled(true);
    Frames(2);
    EXPECT_TRUE(Ports().HeadLightOccluded) << "hidden helmets and ports do not stretch the character";
    EXPECT_TRUE(Ports().HeadLightPort->bLighten);
}

TEST_F(CharacterLightTest, AnOccluderWithoutItsBoxLeavesThePortsAlone) {
    // A spot light needs no rays, yet the check still needs the box.
    for (const LightType type : {LightType::Directional, LightType::Spot}) {
        SCOPED_TRACE(testing::Message() << "light " << int(type));
        StartAndLand();
        Object("Beam").GetComponent<Light>()->type = type;
        // The ports are shown first so that an occluder that took its missing box for a lack of
        // shade would be caught hiding them.
        Ports().ActivatePorts(true, false);
        Object("Boxless").GetComponent<LightOccluder>()->SetEnabled(true);
        Frames(2);
        EXPECT_TRUE(FeetShown()) << "nothing hides the shown ports";

        // "Boxless" stays enabled beside the roof. If it still switched the ports, it could undo
        // what the roof shows.
        Ports().ActivatePorts(false, false);
        Object("Roof").GetComponent<LightOccluder>()->SetEnabled(true);
        Frames(2);
        EXPECT_TRUE(FeetShown()) << "the roof's shadow shows them, untouched by the other";
    }
}

TEST_F(CharacterLightTest, ACamDirectionNearZeroSetsNoCameraCondition) {
    StartAndLand();
    // Too short to give a usable heading, yet not exactly zero, so a plain comparison with the
    // zero vector would take it for a real direction.
    const Vec3 nearZero(1e-7f, 0, 0);
    auto& occluder = *Object("Roof").GetComponent<LightOccluder>();
    occluder.CamDirection = nearZero;
    occluder.SetEnabled(true);
    Frames(2);
    EXPECT_TRUE(FeetShown()) << "the occluder counts it as no direction";
    // Switched off so that the roof's occluder does not act on the ports while the activator is
    // being checked.
    occluder.SetEnabled(false);

    auto& activator = *Object("Screen").GetComponent<CharacterLightActivator>();
    activator.CamDirection = nearZero;
    activator.SetEnabled(true);
    Frames(2);
    EXPECT_TRUE(Ports().HeadLightPort->bLighten) << "so does the activator";
}

}  // namespace
}  // namespace sl
