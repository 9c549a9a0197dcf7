/*
 * Feeds mouse, finger, key and pad input to an engine that runs frame by frame, then checks which
 * widget hears it and where the focus ends up. Two probe components write down what they hear, so
 * a test can compare an ordered list of strings and catch a wrong order as well as a wrong event.
 * Input is queued by a push and takes effect when a frame runs, so a Frame() stands between an
 * event and the check on it. The navigation tests share a grid of buttons; the others place their
 * own widgets, in canvas units with y up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace sl {

/// Notes what the focus was when it heard each event.
class FocusProbe final : public Selectable, public CancelHandler {
public:
    std::vector<std::string> heard;

    static void Describe(TypeInfo<FocusProbe>& type) { type.Base<Selectable>(); }

    // The base handler runs first, so the name written down is the focus as it stands once the
    // widget has done its own part of the press.
    void OnPointerDown(PointerEvent& event) override {
        Selectable::OnPointerDown(event);
        SceneObject* focus = EventSystem::Current()->Selected();
        heard.push_back("down, focus " + (focus ? focus->Name() : std::string("none")));
    }
    void OnSelect() override { heard.push_back("select"); }
    void OnDeselect() override { heard.push_back("deselect"); }
    void OnCancel() override { heard.push_back("cancel"); }
};

/// Counts drags and records what each pointer did.
class DragProbe final : public Component,
                        public DragHandler,
                        public PointerEnterHandler,
                        public PointerExitHandler {
public:
    std::vector<std::string> heard;
    Vec2 moved{0};

    void OnBeginDrag(PointerEvent& e) override { heard.push_back("begin " + std::to_string(e.pointerId)); }
    // Only sums the movement and adds nothing to `heard`, so the list shows where a drag begins
    // and ends however many moves come between.
    void OnDrag(PointerEvent& e) override { moved += e.delta; }
    void OnEndDrag(PointerEvent& e) override { heard.push_back("end " + std::to_string(e.pointerId)); }
    void OnPointerEnter(PointerEvent& e) override { heard.push_back("enter " + std::to_string(e.pointerId)); }
    void OnPointerExit(PointerEvent& e) override { heard.push_back("exit " + std::to_string(e.pointerId)); }
};

namespace {

using testing::ElementsAre;
using Kind = InputEvent::Kind;
using test::UiTest;

TEST_F(UiTest, APressMovesTheFocusBeforeItsHandlerRuns) {
    auto& a = Widget<FocusProbe>("A", {0, 0, 100, 100});
    auto& b = Widget<FocusProbe>("B", {200, 0, 100, 100});
    a.Select();
    Frame();
    // A covers x 0 to 100 and B covers x 200 to 300, so this press lands on B while A holds the
    // focus. A must lose it, and B gain it, before B's own handler looks.
    Mouse(Kind::MouseDown, {250, 50});
    Frame();
    EXPECT_THAT(a.heard, ElementsAre("select", "deselect"));
    EXPECT_THAT(b.heard, ElementsAre("select", "down, focus B"));
    Mouse(Kind::MouseUp, {250, 50});
    Frame();

    // A widget that is not interactable still takes the press, but not the focus.
    a.SetInteractable(false);
    a.heard.clear();
    Mouse(Kind::MouseDown, {50, 50});
    Frame();
    // B held the focus until this press. The list proves that A gained nothing, and the null focus
    // that B lost it all the same.
    EXPECT_THAT(a.heard, ElementsAre("down, focus none"));
    EXPECT_EQ(events->Selected(), nullptr);
    Mouse(Kind::MouseUp, {50, 50});
    Frame();

    // A press on nothing clears the focus.
    b.Select();
    // The point lies outside both widgets. B is given the focus first because the step above left
    // none, and the check below would then pass without the press doing anything.
    Click({600, 600});
    EXPECT_EQ(events->Selected(), nullptr);
}

TEST_F(UiTest, FingersAndTheHeldMouseDragTheirOwnWidgetsAtOnce) {
    std::vector<Slider*> sliders;
    for (int i = 0; i < 3; ++i) {
        // The tracks are 1000 long, start at x 0 and run to a maximum of 1000, so a slider's value
        // is simply the x of its pointer. They lie at y 100, 200 and 300, each 50 high.
        auto& s = Widget<Slider>("Slider" + std::to_string(i), {0, 100.0f + 100 * float(i), 1000, 50});
        s.SetMaxValue(1000);
        sliders.push_back(&s);
    }
    Finger(Kind::TouchDown, 1, {100, 125});
    Finger(Kind::TouchDown, 2, {200, 225});
    Mouse(Kind::MouseMove, {300, 325});
    Mouse(Kind::MouseDown, {300, 325});
    Frame();
    EXPECT_FLOAT_EQ(sliders[0]->Value(), 100);
    EXPECT_FLOAT_EQ(sliders[1]->Value(), 200);
    EXPECT_FLOAT_EQ(sliders[2]->Value(), 300);
    // Each moves along its own track, whatever the others do, even off the widget's height.
    Finger(Kind::TouchMove, 1, {400, 125});
    Finger(Kind::TouchMove, 2, {150, 500});
    Mouse(Kind::MouseMove, {700, 0});
    Frame();
    EXPECT_FLOAT_EQ(sliders[0]->Value(), 400);
    EXPECT_FLOAT_EQ(sliders[1]->Value(), 150);
    EXPECT_FLOAT_EQ(sliders[2]->Value(), 700);
    // One lifts; the others go on.
    Finger(Kind::TouchUp, 1, {400, 125});
    Frame();
    // Finger 1 is already up, so this move must not reach the first slider, which stays at 400
    // instead of going to 900.
    Finger(Kind::TouchMove, 1, {900, 125});
    Finger(Kind::TouchMove, 2, {600, 500});
    Mouse(Kind::MouseUp, {700, 0});
    Frame();
    // The pointer comes back over the third track at x 50 with the button up. If the release at
    // {700, 0}, far off the track, had been missed, the value would drop to 50.
    Mouse(Kind::MouseMove, {50, 325});
    Frame();
    EXPECT_FLOAT_EQ(sliders[0]->Value(), 400);
    EXPECT_FLOAT_EQ(sliders[1]->Value(), 600);
    EXPECT_FLOAT_EQ(sliders[2]->Value(), 700) << "a mouse without its button held drags nothing";
}

TEST_F(UiTest, ADragBeginsPastTheThresholdAndEndsAtRelease) {
    SceneObject& area = Place("Area", {0, 0, 400, 400});
    area.AddComponent<UiImage>();
    auto& probe = area.AddComponent<DragProbe>();
    // The finger moves from x 100 to 105, then to 120, then up by 30. The drag starts at the
    // second move and its first delta is 120 - 105 = 15, so the 5 pixels before the threshold are
    // never added: the sum is (15, 30), not (20, 30). The y is positive because deltas count
    // upwards, like canvas units.
    Finger(Kind::TouchDown, 4, {100, 100});
    Frame();
    Finger(Kind::TouchMove, 4, {105, 100});
    Frame();
    EXPECT_THAT(probe.heard, ElementsAre("enter 4")) << "5 pixels is no drag yet";
    Finger(Kind::TouchMove, 4, {120, 100});
    Frame();
    Finger(Kind::TouchMove, 4, {120, 130});
    Frame();
    Finger(Kind::TouchUp, 4, {120, 130});
    Frame();
    // The exit follows the end of the drag: a lifted finger is nowhere, so it leaves the widget
    // too, although it was still inside the area.
    EXPECT_THAT(probe.heard, ElementsAre("enter 4", "begin 4", "end 4", "exit 4"));
    EXPECT_EQ(probe.moved, Vec2(15, 30)) << "the drag carries the movement since the last report";

    // The mouse hovers without its button: enter and exit only.
    probe.heard.clear();
    Mouse(Kind::MouseMove, {50, 50});
    Frame();
    Mouse(Kind::MouseMove, {500, 500});
    Frame();
    // The mouse reports itself as pointer -1, while a finger reports the id it was pushed with.
    EXPECT_THAT(probe.heard, ElementsAre("enter -1", "exit -1"));
}

TEST_F(UiTest, DraggingAScrollViewFromAButtonCancelsTheClick) {
    SceneObject& view = Place("View", {0, 0, 400, 400});
    view.AddComponent<UiImage>();
    view.AddComponent<RectMask>();
    auto& scroll = view.AddComponent<ScrollRect>();
    // The content spans y -600 to 400, so its top meets the top of the view. The button at 800
    // inside it is therefore seen at y 200 to 300, and a click at y 250 hits its middle.
    SceneObject& content = Place("Content", {0, -600, 400, 1000}, &view);
    scroll.Content = Ref<RectTransform>(content.GetComponent<RectTransform>());
    scroll.Horizontal = false;
    auto& button = Widget<Button>("Button", {0, 800, 400, 100}, &content);
    int clicks = 0;
    button.OnClick.listeners.Add([&] { ++clicks; });
    // A plain click comes first to show that the button works where it stands. Without it, a count
    // that stays the same after the drag would prove nothing.
    Click({200, 250});
    EXPECT_EQ(clicks, 1);
    Mouse(Kind::MouseDown, {200, 250});
    Frame();
    Mouse(Kind::MouseMove, {200, 300});
    Frame();
    EXPECT_FALSE(button.IsPressed()) << "the drag ended the press";
    Mouse(Kind::MouseUp, {200, 300});
    Frame();
    EXPECT_EQ(clicks, 1);
    // Only the direction is checked: the content has moved up with the pointer, by an amount that
    // this test leaves open.
    EXPECT_GT(content.GetComponent<RectTransform>()->AnchoredPosition.y, -600);
}

TEST_F(UiTest, AClickThatSwitchesTheEventSystemOffEndsCleanly) {
    auto& button = Widget<Button>("Button", {0, 0, 100, 100});
    int clicks = 0;
    // The handler switches off the very object that is delivering the click, so the event system
    // has to finish its work after being made inactive under its own feet. The second click does
    // so again, and shows that no half-finished press was left behind by the first.
    button.OnClick.listeners.Add([&] {
        ++clicks;
        events->Object().SetActive(false);
    });
    Click({50, 50});
    EXPECT_EQ(clicks, 1);
    events->Object().SetActive(true);
    Click({50, 50});
    EXPECT_EQ(clicks, 2) << "back on, it takes clicks again";
}

TEST_F(UiTest, EnabledActiveAndInteractableAreThreeFlags) {
    // Both buttons cover the point {150, 150}, and Top is created later and lies above Under.
    // Expected counts of 0 and 0 mean that Top stops the pointer without a click; 0 and 1 mean
    // that the pointer goes through to Under.
    auto& under = Widget<Button>("Under", {0, 0, 400, 400});
    auto& top = Widget<Button>("Top", {100, 100, 100, 100});
    struct Case {
        std::string_view name;
        // A plain function pointer is enough because the changes capture nothing; the button comes
        // in as an argument.
        void (*change)(Button& top);
        int topClicks, underClicks;
    };
    const Case cases[] = {
        {"as it is", [](Button&) {}, 1, 0},
        {"not interactable: it still takes the pointer", [](Button& b) { b.SetInteractable(false); }, 0, 0},
        {"disabled: its picture still takes the pointer", [](Button& b) { b.SetEnabled(false); }, 0, 0},
        {"inactive: gone", [](Button& b) { b.Object().SetActive(false); }, 0, 1},
        {"in a group that is not interactable",
         [](Button& b) { b.Object().AddComponent<CanvasGroup>().Interactable = false; }, 0, 0},
        {"in a group that lets the pointer through",
         [](Button& b) { b.Object().AddComponent<CanvasGroup>().BlocksRaycasts = false; }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the same two buttons, so every flag is put back before the next change.
        // The group is destroyed at once, not at the end of a frame, because the next case may add
        // its own straight away.
        top.SetInteractable(true);
        top.SetEnabled(true);
        top.Object().SetActive(true);
        if (auto* group = top.Object().GetComponent<CanvasGroup>()) engine.DestroyImmediate(*group);
        c.change(top);
        int topClicks = 0, underClicks = 0;
        auto a = top.OnClick.listeners.Add([&] { ++topClicks; });
        auto b = under.OnClick.listeners.Add([&] { ++underClicks; });
        Click({150, 150});
        EXPECT_EQ(topClicks, c.topClicks);
        EXPECT_EQ(underClicks, c.underClicks);
        // The handlers refer to counters that live for one pass of the loop. Left in place, they
        // would write to variables that are gone when the next case clicks.
        top.OnClick.listeners.Remove(a);
        under.OnClick.listeners.Remove(b);
        Frame();
    }
}

TEST_F(UiTest, AWidgetShownMidFrameIsDrawnInItsStateTint) {
    SceneObject& panel = Place("Panel", {0, 0, 400, 400});
    auto& plain = Widget<Button>("Plain", {0, 0, 100, 100}, &panel);
    auto& off = Widget<Button>("Off", {200, 0, 100, 100}, &panel);
    for (Button* button : {&plain, &off}) {
        button->NormalColor = Color(0.2f, 0.3f, 0.4f, 0.5f);
        button->DisabledColor = Color(0.5f, 0.5f, 0.5f, 0.25f);
    }
    off.SetInteractable(false);
    panel.SetActive(false);
    Frame();
    // Shown as a trigger shows a panel, between steps: the next picture is drawn before any step.
    panel.SetActive(true);
    // No frame runs between showing the panel and these checks, so the tints must already be right
    // when SetActive returns.
    EXPECT_EQ(plain.Object().GetComponent<UiImage>()->Tint, plain.NormalColor);
    EXPECT_EQ(off.Object().GetComponent<UiImage>()->Tint, off.DisabledColor);
}

// Buttons are 80 wide and 80 high, 100 apart, with row 0 at y 300 above row 1 at y 200. The index
// is row * 3 + column and the name is row then column, so grid[4] is "B11", the middle of the
// lower row.
class NavigationTest : public UiTest {
protected:
    /// Three columns and two rows of buttons, 100 apart.
    std::vector<Button*> grid;

    NavigationTest() {
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                grid.push_back(&Widget<Button>("B" + std::to_string(row) + std::to_string(column),
                                               {100.0f * float(column), 300 - 100.0f * float(row), 80, 80}));
            }
        }
    }
    std::string Focus() const { return events->Selected() ? events->Selected()->Name() : "none"; }
};

TEST_F(NavigationTest, ArrowsAndThePadMoveTheFocusToTheNearestWidgetThatWay) {
    // The first direction only places the focus here and does not move on from it, so it takes a
    // second tap to reach B01.
    events->FirstSelected = Ref<SceneObject>(grid[0]->Object());
    Tap("Right");
    EXPECT_EQ(Focus(), "B00") << "with no focus, a direction picks the first widget";
    Tap("Right");
    EXPECT_EQ(Focus(), "B01");
    Tap("Down");
    EXPECT_EQ(Focus(), "B11");
    Tap("Down");
    EXPECT_EQ(Focus(), "B11") << "nothing further down";
    input.Push(InputEvent::Button(Kind::ButtonDown, "DPadLeft"));
    Frame();
    input.Push(InputEvent::Button(Kind::ButtonUp, "DPadLeft"));
    Frame();
    EXPECT_EQ(Focus(), "B10");
    // A widget that cannot be used is passed over; one that asks for no navigation too.
    grid[1]->SetInteractable(false);
    grid[4]->Navigation = NavigationMode::None;
    // From B10 the focus goes up to B00. Going right, it skips B01, which cannot be used, and
    // lands on B02.
    Tap("Up");
    Tap("Right");
    EXPECT_EQ(Focus(), "B02");
    // Explicit links override the geometry.
    grid[2]->Navigation = NavigationMode::Explicit;
    // B12 lies straight below B02, so reaching B10 shows that the link was used and not the
    // nearest widget.
    grid[2]->SelectOnDown = Ref<Selectable>(grid[3]);
    Tap("Down");
    EXPECT_EQ(Focus(), "B10");
}

TEST_F(NavigationTest, AHeldDirectionRepeatsAfterADelay) {
    // A fourth stop to the right in the upper row. The press and two repeats need three moves from
    // B00, and the grid alone has room for two.
    auto& row = Widget<Button>("Far", {600, 300, 80, 80});
    (void)row;
    grid[0]->Select();
    Key(Kind::KeyDown, "Right");
    Frame();
    EXPECT_EQ(Focus(), "B01");
    Frame(13);  // 0.47 s
    EXPECT_EQ(Focus(), "B01");
    Frame(2);
    EXPECT_EQ(Focus(), "B02") << "repeats after half a second";
    // Three frames of 1/30 s make the 0.1 s between repeats.
    Frame(3);
    EXPECT_EQ(Focus(), "Far") << "then every tenth of a second";
    Key(Kind::KeyUp, "Right");
    Frame();
}

TEST_F(NavigationTest, ADirectionHeldBeforeCodeGivesTheFocusWaitsForItsRelease) {
    struct Case {
        const char* what;
        std::function<void(bool)> hold;
        /// What hands the focus over while the direction is held.
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {"a walk key as a panel selects its button",
         [&](bool down) { Key(down ? Kind::KeyDown : Kind::KeyUp, "Right"); }, [&] { grid[0]->Select(); }},
        {"a stick as a panel selects its button",
         [&](bool down) { input.Push(InputEvent::AxisValue("LeftX", down ? 1.0f : 0.0f)); },
         [&] { grid[0]->Select(); }},
        {"a walk key as the menus come back",
         [&](bool down) { Key(down ? Kind::KeyDown : Kind::KeyUp, "Right"); },
         [&] {
             // The focus is given and one frame runs before the event system goes off and on
             // again. The key stays down throughout, and coming back must not make it count as a
             // new press.
             grid[0]->Select();
             Frame();
             events->SetEnabled(false);
             Frame();
             events->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        // Each case starts with no focus, since the one before ended on B01.
        events->SetSelected(nullptr);
        c.hold(true);
        Frame(20);
        c.open();
        // One second at 30 frames, twice the half second after which a held direction would
        // repeat. The focus must still be where it was put.
        Frame(30);  // past the repeat delay
        EXPECT_EQ(Focus(), "B00") << c.what;
        c.hold(false);
        // The release gets a frame to itself, so that the tap after it is seen as a new press.
        Frame();
        Tap("Right");
        EXPECT_EQ(Focus(), "B01") << c.what << ": a fresh press navigates";
    }
}

TEST_F(NavigationTest, SubmitPressesTheFocusAndCancelReachesAHandlerAbove) {
    int clicks = 0;
    grid[4]->OnClick.listeners.Add([&] { ++clicks; });
    grid[4]->Select();
    Tap("Return");
    input.Push(InputEvent::Button(Kind::ButtonDown, "A"));
    Frame();
    input.Push(InputEvent::Button(Kind::ButtonUp, "A"));
    Frame();
    // One click comes from the Return key and one from the pad's A button.
    EXPECT_EQ(clicks, 2);

    // A panel around the widgets hears cancel.
    auto& panel = root->AddComponent<FocusProbe>();
    Tap("Escape");
    // The button has no use for cancel, so it climbs to the probe on the canvas root. The list
    // holds no "select", because the focus never leaves the button.
    EXPECT_THAT(panel.heard, ElementsAre("cancel"));
}

TEST_F(NavigationTest, ASliderTakesTheDirectionsAlongItsAxis) {
    auto& slider = Widget<Slider>("Slider", {0, 100, 280, 40});
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    slider.Select();
    Tap("Right");
    Tap("Right");
    // With whole numbers a step is 1, so two taps give 2.
    EXPECT_FLOAT_EQ(slider.Value(), 2);
    EXPECT_EQ(Focus(), "Slider");
    Tap("Up");
    // Only the row is checked, "B1" for the lower one, the nearest above the slider. Which column
    // wins is left open.
    EXPECT_EQ(Focus().substr(0, 2), "B1") << "across its axis the focus moves";
}

}  // namespace
}  // namespace sl
