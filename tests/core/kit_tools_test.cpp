/*
 * Runs the kit's static helpers (fades, flicker, movement, event bus, animator setters, casts)
 * inside a small live scene and reads the results off the objects they act on. The timed helpers
 * return routines that do nothing for the test until they are started on a host component. From
 * then on, stepping frames drives them, so a test starts a routine, steps some frames and then
 * compares. Values in mid-course are checked by range, because they depend on the frame step,
 * while end values are mostly checked exactly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/qv_animator.h"
#include "core/qv_debug.h"
#include "core/qv_event_manager.h"
#include "core/qv_fade.h"
#include "core/qv_image.h"
#include "core/qv_movement.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// Two boxes on the +z axis, 5 and 10 m away.
constexpr std::string_view kScene = R"({"version": 1, "objects": [
  {"name": "Host", "components": [{"type": "CanvasGroup"}]},
  {"name": "Near", "position": [0, 0, 5], "components": [{"type": "BoxCollider"}]},
  {"name": "Far", "position": [0, 0, 10], "components": [{"type": "BoxCollider"}]}]})";

class KitToolsTest : public test::GameFixture {
protected:
    // The scene has to be written before SetUp starts it by the same name.
    KitToolsTest() { WriteScene("Kit", kScene); }
    void SetUp() override {
        Start("Kit");
        Frames(1);
    }

    // Only a component to start routines on; the fades under test act on other objects. The scene
    // must keep a CanvasGroup on "Host", as the pointer is dereferenced unchecked.
    Component& Host() { return *Object("Host").GetComponent<CanvasGroup>(); }
    // Makes a new white image on each call. They all share the object name "Picture", so tests
    // hold on to the reference rather than look one up by name.
    UiImage& NewImage(float alpha) {
        UiImage& image = GetEngine().CreateObject("Picture").AddComponent<UiImage>();
        image.SetColor(Color(1, 1, 1, alpha));
        return image;
    }
};

TEST_F(KitToolsTest, OneWayImageFadesEndOnTheColourAndHideOnlyWhenClear) {
    const struct {
        float alpha;
        // Whether the object is still active once the fade is over: a target alpha of 0 switches
        // it off, 0.5 leaves it on.
        bool activeAtEnd;
    } cases[] = {{0, false}, {0.5f, true}};
    for (const auto& c : cases) {
        UiImage& image = NewImage(1);
        Host().Start(QvFade::FadeImage(&image, 0.5f, Color(1, 0, 0, c.alpha), false, false));
        Frames(5);
        EXPECT_EQ(image.GetColor().r, 1) << "red, green and blue jump at once";
        EXPECT_GT(image.GetColor().a, c.alpha);
        EXPECT_LT(image.GetColor().a, 1);
        Frames(20);
        // Exact on purpose: the last step must land on the target alpha, not merely come near it.
        EXPECT_EQ(image.GetColor().a, c.alpha);
        // The image began white, so a green of 0 can only have come from the target colour.
        EXPECT_EQ(image.GetColor().g, 0);
        EXPECT_EQ(image.Object().ActiveSelf(), c.activeAtEnd) << c.alpha;
    }
}

TEST_F(KitToolsTest, FadesStandStillWhilePausedAndAZeroDurationStillFinishes) {
    UiImage& slow = NewImage(1);
    UiImage& instant = NewImage(1);
    CanvasGroup& group = GetEngine().CreateObject("Group").AddComponent<CanvasGroup>();
    // Set before the routines start, so no scaled time passes for them: the one-second fade stays
    // at its starting alpha, while the two of zero duration must still reach their targets.
    Time::SetTimeScale(0);
    Host().Start(QvFade::FadeImage(&slow, 1, Color(1, 1, 1, 0.5f), true, false));
    Host().Start(QvFade::FadeImage(&instant, 0, Color(1, 1, 1, 0.5f), true, false));
    Host().Start(QvFade::FadeCanvasGroup(&group, 0, 0.3f, false));
    Frames(10);
    EXPECT_EQ(slow.GetColor().a, 1);
    EXPECT_EQ(instant.GetColor().a, 0.5f);
    EXPECT_EQ(group.Alpha, 0.3f);
    // A failed EXPECT does not end the test, so the time scale is put back even when a check above
    // fails.
    Time::SetTimeScale(1);
    Frames(40);
    EXPECT_EQ(slow.GetColor().a, 0.5f);
}

TEST_F(KitToolsTest, LoopingFadesSwingTheTargetBackAndForth) {
    UiImage& image = NewImage(1);
    CanvasGroup& group = GetEngine().CreateObject("Group").AddComponent<CanvasGroup>();
    Host().Start(QvFade::FadeImage(&image, 0.5f, Color(1, 1, 1, 0.2f), true, true));
    Host().Start(QvFade::FadeCanvasGroup(&group, 0.5f, 0, true));
    float lowest = 1, highestAfterLow = 0;
    float groupLowest = 1, groupHighestAfterLow = 0;
    // Sampled after every frame, since the frame on which a leg turns round depends on the frame
    // step.
    for (int i = 0; i < 45; ++i) {
        Frames(1);
        lowest = std::min(lowest, image.GetColor().a);
        // Highs count only once the low has been reached; otherwise the starting alpha of 1 would
        // pass for the return swing. The 1e-4 allows for float rounding.
        if (lowest <= 0.2f + 1e-4f) highestAfterLow = std::max(highestAfterLow, image.GetColor().a);
        groupLowest = std::min(groupLowest, group.Alpha);
        if (groupLowest <= 1e-4f) groupHighestAfterLow = std::max(groupHighestAfterLow, group.Alpha);
    }
    EXPECT_NEAR(lowest, 0.2f, 1e-4);
    EXPECT_GT(highestAfterLow, 0.6f) << "the second leg goes toward 1 - 0.2";
    EXPECT_LE(highestAfterLow, 0.8f + 1e-4f);
    EXPECT_NEAR(groupLowest, 0, 1e-4);
    EXPECT_GT(groupHighestAfterLow, 0.5f);
}

TEST_F(KitToolsTest, FadeColorDrivesTheNamedPropertiesAndLoopsBack) {
    auto material = std::make_shared<Material>(nullptr);
    Host().Start(QvFade::FadeColor(material, 0.5f, Color(0, 0, 0, 1), Color(1, 1, 1, 1), 0, 2, "_Tint",
                                   "_Glow", true));
    // For 20 frames to outlast the 0.5 s leg, a frame must last more than 0.025 s; a shorter step
    // in the fixture would need a larger count here.
    Frames(20);  // past one leg: on the way back
    const float back = material->GetColor("_Tint").r;
    EXPECT_GT(back, 0);
    EXPECT_LT(back, 1);
    // The colour runs from black to white, so its red is the progress itself, and the float runs
    // from 0 to 2 on the same progress: at red 0.8 it is 1.6.
    EXPECT_NEAR(material->GetFloat("_Glow"), 2 * back, 1e-4);
    Frames(2);
    EXPECT_LT(material->GetColor("_Tint").r, back);

    auto untouched = std::make_shared<Material>(nullptr);
    // A marker value: with both float bounds at -1 the fade must leave this property alone, so 7
    // has to survive.
    untouched->SetFloat("_Glow", 7);
    Host().Start(
        QvFade::FadeColor(untouched, 0.1f, Color(0, 0, 0, 1), Color(1, 0, 0, 1), -1, -1, "", "_Glow", false));
    Frames(10);
    EXPECT_EQ(untouched->GetMainColor().r, 1);
    EXPECT_EQ(untouched->GetFloat("_Glow"), 7);
}

TEST_F(KitToolsTest, FlickerSwapsColoursAndLeavesTheOwnColour) {
    SpriteRenderer& sprite = GetEngine().CreateObject("Sprite").AddComponent<SpriteRenderer>();
    MaterialRef material = sprite.Materials().Material();
    material->SetMainColor(Color(0, 0, 1, 1));
    Host().Start(QvImage::Flicker(&sprite, Color(1, 0, 0, 1), 0.1f, 0));
    EXPECT_EQ(material->GetMainColor().b, 1);
    Frames(5);
    EXPECT_EQ(material->GetMainColor().r, 0) << "a zero duration flickers never";

    Host().Start(QvImage::Flicker(&sprite, Color(1, 0, 0, 1), 0.1f, 1));
    // The flicker colour has red 1 and the sprite's own has red 0, so red alone tells them apart.
    // One sighting in 15 frames is enough, as the frame of a swap is not fixed.
    bool sawFlicker = false;
    for (int i = 0; i < 15; ++i) {
        Frames(1);
        sawFlicker |= material->GetMainColor().r == 1;
    }
    EXPECT_TRUE(sawFlicker);
    // With the 15 frames above this makes 45, which must outlast the one-second flicker for the
    // own colour to be back.
    Frames(30);
    EXPECT_EQ(material->GetMainColor().b, 1);
    EXPECT_EQ(material->GetMainColor().r, 0);
}

TEST_F(KitToolsTest, MoveFromToArrivesAndDoesNotMoveWhatIsAlreadyThere) {
    SceneObject& mover = GetEngine().CreateObject("Mover");
    Host().Start(QvMovement::MoveFromTo(&mover, Vec3(0), Vec3(3, 0, 0), 0.5f, 0.05f));
    Frames(30);
    // Far tighter than the 0.05 passed to the move, so the mover must end on the target and not
    // just within that distance.
    EXPECT_NEAR(mover.GetTransform().Position().x, 3, 1e-4);

    SceneObject& still = GetEngine().CreateObject("Still");
    still.GetTransform().SetPosition(Vec3(2.98f, 0, 0));
    // 2.98 is 0.02 short of 3, inside the 0.05 tolerance, so the routine ends within Start itself
    // and the object is not snapped to 3.
    RoutineHandle handle = Host().Start(QvMovement::MoveFromTo(&still, Vec3(0), Vec3(3, 0, 0), 1, 0.05f));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FLOAT_EQ(still.GetTransform().Position().x, 2.98f);
}

TEST_F(KitToolsTest, EventBusCallsListenersInOrderAndIgnoresUnknownNames) {
    std::vector<std::string> calls;
    // The returned handle is kept because StopListening needs it to remove this one listener and
    // leave the other on the same name.
    auto first = QvEventManager::StartListening("Jump", [&] { calls.push_back("first"); });
    QvEventManager::StartListening("Jump", [&] { calls.push_back("second"); });
    QvEventManager::StartListeningFloatEvent("Jump",
                                             [&](float v) { calls.push_back(std::to_string(int(v))); });
    QvEventManager::TriggerEvent("Jump");
    QvEventManager::TriggerFloatEvent("Jump", 4);
    // Plain and float listeners share the name "Jump" but not their triggers: a plain trigger that
    // also reached the float listener would add a fourth entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "4"}));

    calls.clear();
    QvEventManager::StopListening("Jump", first);
    QvEventManager::TriggerEvent("Jump");
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_TRUE(QvEventManager::HasEvent("Jump"));

    QvEventManager::TriggerEvent("Nobody");
    QvEventManager::TriggerStringEvent("Nobody", "x");
    // Triggering an unknown name must not register it either.
    EXPECT_FALSE(QvEventManager::HasEvent("Nobody"));
}

TEST_F(KitToolsTest, AnimatorSettersNeedTheParameterWithItsType) {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Speed", ParameterType::Float, 0}, {"Grounded", ParameterType::Bool, 0}};
    Animator& animator = GetEngine().CreateObject("Walker").AddComponent<Animator>();
    animator.SetController(controller);
    EXPECT_TRUE(ExtensionMethods::HasParameterOfType(&animator, "Speed", ParameterType::Float));
    EXPECT_FALSE(ExtensionMethods::HasParameterOfType(&animator, "Speed", ParameterType::Bool));
    EXPECT_FALSE(ExtensionMethods::HasParameterOfType(&animator, "speed", ParameterType::Float));
    QvAnimator::UpdateAnimatorFloat(&animator, "Speed", 2);
    // Comes after the float was set to 2, so a write through the wrong type would show in the
    // check of "Speed" below.
    QvAnimator::UpdateAnimatorBool(&animator, "Speed", true);  // wrong type: no warning, no change
    QvAnimator::UpdateAnimatorBool(&animator, "Grounded", true);
    EXPECT_EQ(animator.GetFloat("Speed"), 2);
    EXPECT_TRUE(animator.GetBool("Grounded"));
}

TEST_F(KitToolsTest, CastsFillOnlyTheCallersBuffer) {
    Frames(2);  // colliders enter the world
    RaycastHit hit;
    EXPECT_TRUE(QvDebug::Raycast3D(Vec3(0), Vec3(0, 0, 1), 20, LayerMask::Everything(), hit, Color(), true));
    EXPECT_EQ(hit.collider->Object().Name(), "Near");
    // The ray ends at 4 m, short of the nearer box centred at 5 m.
    EXPECT_FALSE(QvDebug::Raycast3D(Vec3(0), Vec3(0, 0, 1), 4, LayerMask::Everything(), hit, Color(), false));

    // Both boxes lie within the 20 m, but there is room for one hit: the result counts the hits
    // stored, not the boxes crossed.
    std::array<RaycastHit, 1> one;
    EXPECT_EQ(QvDebug::Raycast3DAll(Vec3(0), Vec3(0, 0, 1), 20, LayerMask::Everything(), one, Color(), false),
              1);
    std::array<RaycastHit, 4> four;
    // With room to spare the count is 2, so only the first two entries of the buffer belong to
    // this cast.
    EXPECT_EQ(
        QvDebug::Raycast3DAll(Vec3(0), Vec3(0, 0, 1), 20, LayerMask::Everything(), four, Color(), false), 2);
    EXPECT_EQ(QvDebug::BoxcastAll(Vec3(0), Vec3(0.2f), Vec3(0, 0, 1), 20, LayerMask::Everything(),
                                  IdentityQuat(), four, Color(), false),
              2);
    EXPECT_TRUE(QvDebug::Boxcast(Vec3(0), Vec3(0.2f), Vec3(0, 0, 1), 20, LayerMask::Everything(),
                                 IdentityQuat(), hit, Color(), false));
    EXPECT_EQ(hit.collider->Object().Name(), "Near");
}

}  // namespace
}  // namespace sl
