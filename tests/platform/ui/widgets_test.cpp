/*
 * Runs the widgets that hold a value or move by themselves: toggles, sliders, dropdowns, input
 * fields, scroll views, scroll bars, and pictures and colours that change over time. Tests work
 * through the public setters or through input followed by a frame, then compare values, what is
 * shown and how often handlers ran. Setters are expected to act at once, while input, inertia and
 * animation need frames of 1/30 s. The fixtures for fields, dropdowns and scrolling build on the
 * canvas that the base fixture makes first, and their members are declared in the order they need
 * each other.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/animated_picture.h"
#include "platform/ui/color_tween.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/font_library.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_input.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_walk.h"
#include "ui_fixture.h"

namespace sl {
namespace {

using testing::ElementsAre;
using Kind = InputEvent::Kind;
using test::UiTest;

TEST_F(UiTest, AValueSetFromCodeRunsItsHandlersAtOnceAndOnlyWhenItChanges) {
    auto& toggle = Widget<Toggle>("Toggle", {0, 0, 50, 50});
    auto& slider = Widget<Slider>("Slider", {0, 100, 200, 50});
    auto& dropdown = Widget<Dropdown>("Dropdown", {0, 200, 200, 50});
    // The options come before any value, because SetValue clamps to the list as it is at that
    // moment.
    dropdown.Options = {"a", "b", "c"};
    auto& field = Widget<InputField>("Field", {0, 300, 200, 50});
    struct Case {
        std::string_view name;
        std::function<int()> count;
        // The slider runs from 0 to 1 by default, so 5, 1 and 7 all mean 1 and raise one event.
        // With three options the dropdown takes 9 as 2, which it already holds.
        std::vector<std::function<void()>> sets;  // each after the first repeats or clamps to a value
        int expected;
    };
    int toggles = 0, slides = 0, drops = 0, edits = 0;
    std::vector<std::string> values;
    toggle.OnValueChanged.listeners.Add([&](bool) { ++toggles; });
    slider.OnValueChanged.listeners.Add([&](float v) {
        ++slides;
        values.push_back(std::to_string(v));
    });
    dropdown.OnValueChanged.listeners.Add([&](int) { ++drops; });
    field.OnValueChanged.listeners.Add([&](const std::string&) { ++edits; });
    const Case cases[] = {
        {"toggle",
         [&] { return toggles; },
         {[&] { toggle.SetIsOn(true); }, [&] { toggle.SetIsOn(true); }},
         1},
        {"slider, clamped to its range",
         [&] { return slides; },
         {[&] { slider.SetValue(5); }, [&] { slider.SetValue(1); }, [&] { slider.SetValue(7); }},
         1},
        {"dropdown, clamped to its options",
         [&] { return drops; },
         {[&] { dropdown.SetValue(2); }, [&] { dropdown.SetValue(9); }},
         1},
        {"input field",
         [&] { return edits; },
         {[&] { field.SetText("abc"); }, [&] { field.SetText("abc"); }},
         1},
        {"without notifying",
         [&] { return toggles + slides + drops + edits; },
         {[&] { toggle.SetIsOnWithoutNotify(false); }, [&] { slider.SetValueWithoutNotify(0); },
          [&] { dropdown.SetValueWithoutNotify(0); }, [&] { field.SetTextWithoutNotify(""); }},
         4},
    };
    // The order of the cases matters. The last one expects the total of 4 left by the four before
    // it, and so proves that the silent setters added nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& set : c.sets) set();
        EXPECT_EQ(c.count(), c.expected) << "counted inside the calls, before any frame";
    }
    EXPECT_THAT(values, ElementsAre(std::to_string(1.0f)));
    // The silent setters must still have changed the values, not just kept quiet.
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FLOAT_EQ(slider.Value(), 0);
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_EQ(field.GetText(), "");
}

TEST_F(UiTest, AToggleGroupKeepsOneOn) {
    auto& group = root->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        auto& t = Widget<Toggle>("T" + std::to_string(i), {100.0f * float(i), 0, 50, 50});
        t.SetGroup(Ref<ToggleGroup>(group));
        // `i` is copied because each handler needs its own number after the loop has moved on;
        // `heard` is shared by the three.
        t.OnValueChanged.listeners.Add(
            [&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    toggles[0]->SetIsOn(true);
    // The toggles start at x 0, 100 and 200 and are 50 wide, so this point is the middle of the
    // second one.
    Click({125, 25});
    EXPECT_THAT(heard, ElementsAre("0+", "0-", "1+")) << "the group turns the others off first";
    Click({125, 25});
    EXPECT_TRUE(toggles[1]->IsOn()) << "the one that is on stays on when the group may not be all off";
    group.AllowSwitchOff = true;
    Click({125, 25});
    EXPECT_FALSE(toggles[1]->IsOn());
    toggles[2]->SetIsOn(true);
    group.SetAllTogglesOff();
    EXPECT_FALSE(group.AnyTogglesOn());
}

class InputFieldTest : public UiTest {
protected:
    // The text that displays the field is an object of its own, at x 0. A caret's x is therefore
    // just the width of the text before it.
    Text& shown = Place("Shown", {0, 0, 300, 40}).AddComponent<Text>();
    InputField& field = Widget<InputField>("Field", {0, 100, 300, 40});
    std::vector<std::string> ended;

    InputFieldTest() {
        field.TextComponent = Ref<Text>(shown);
        field.OnEndEdit.listeners.Add([this](const std::string& text) { ended.push_back(text); });
    }
    /// Where thin upright bars (carets) are drawn this frame, in canvas units.
    std::vector<float> CaretsAt() {
        UiDrawList list;
        BuildDrawList(list);
        std::vector<float> at;
        for (const UiBatch& b : list.Batches()) {
            // A quad takes six vertices, and the first and third are opposite corners. A caret is
            // a quad without a bitmap, 2 wide; glyph quads have a bitmap and are passed over.
            // Pixels equal canvas units here, as the canvas and window are the same size.
            for (std::size_t v = b.firstVertex; v + 2 < b.firstVertex + b.vertexCount; v += 6) {
                Vec2 a = list.Vertices()[v].position, c = list.Vertices()[v + 2].position;
                if (!b.bitmap && std::abs(c.x - a.x - 2) < 1e-3f) at.push_back(a.x);
            }
        }
        return at;
    }
    // The engine outlives this fixture's members; the field must not report to them.
    ~InputFieldTest() override { field.OnEndEdit.listeners.Clear(); }
};

TEST_F(InputFieldTest, TypedAndComposedTextEditsAtTheCaretUntilReturn) {
    field.Select();
    ASSERT_TRUE(field.IsFocused()) << "selecting starts editing";
    events->PushText("ab");
    Frame();
    // Comparing the whole list also checks that exactly one caret is drawn.
    EXPECT_EQ(CaretsAt(), std::vector<float>{FontLibrary::Get().Width("", shown.FontSize, "ab")})
        << "a caret after what was typed";
    // The flag tells a composition still in progress (true) from text that is final (false).
    ReceiveText("zhong", true);
    Frame();
    EXPECT_EQ(shown.GetText(), "abzhong") << "the composition shows at the caret until committed";
    // Committing replaces the pending "zhong" instead of adding to it. A new composition starts in
    // the same frame, and it shows in the text on screen but not in the field's own value.
    ReceiveText("中文", false);
    ReceiveText("zh", true);
    Frame();
    EXPECT_EQ(field.GetText(), "ab中文");
    EXPECT_EQ(shown.GetText(), "ab中文zh");
    // An empty composition clears the pending "zh", so that the keys below act on the real text.
    // Left then puts the caret between the two characters, and Backspace removes 中 as a whole, not
    // one of its bytes.
    ReceiveText("", true);
    Tap("Left");
    Tap("Backspace");
    EXPECT_EQ(field.GetText(), "ab文");
    Tap("Home");
    events->PushText("<color=red>");
    Frame();
    EXPECT_EQ(shown.GetText(), "<color=red>ab文");
    EXPECT_FALSE(shown.RichText) << "typed text is never read as tags";
    // Left would normally move the focus to another widget; while a field is edited, it moves the
    // caret instead.
    Tap("Left");
    EXPECT_EQ(field.GetText(), "<color=red>ab文") << "keys edit the field; the focus stays";
    EXPECT_EQ(events->Selected(), &field.Object());
    Tap("Return");
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(shown.Caret(), -1) << "no caret once the edit ends";
    EXPECT_THAT(ended, ElementsAre("<color=red>ab文"));
}

TEST_F(InputFieldTest, APasswordShowsMasksAndEscapeRestoresTheText) {
    field.Content = ContentType::Password;
    field.CharacterLimit = 4;
    field.SetText("pw");
    field.Select();
    // Two characters are there already, so only two of the four typed ones fit and "12" is
    // dropped. The mask has one star per character, four in all, although the text is eight bytes
    // long.
    events->PushText("密码12");
    Frame();
    EXPECT_EQ(field.GetText(), "pw密码") << "the limit counts characters, not bytes";
    EXPECT_EQ(shown.GetText(), "****");
    Tap("Escape");
    EXPECT_EQ(field.GetText(), "pw");
    // The end of the edit is reported after an escape too, with the restored text.
    EXPECT_THAT(ended, ElementsAre("pw"));

    field.Content = ContentType::IntegerNumber;
    field.CharacterLimit = 0;
    field.SetText("");
    // The field kept the focus after Escape, so editing is started directly instead of by
    // selecting it again.
    field.Activate();
    // Refused characters are left out one by one and the rest goes in: the letter, the second
    // minus and the point disappear, leaving "-123".
    events->PushText("-1a2-3.");
    Frame();
    EXPECT_EQ(field.GetText(), "-123");
}

TEST_F(InputFieldTest, ANumberKeepsOnePointAndASignOnlyAtItsStart) {
    field.Content = ContentType::DecimalNumber;
    field.SetText("1.5");
    // Both texts hold a point. If the old one were still counted, the new point would be refused
    // and the result would be "25".
    field.SetText("2.5");
    EXPECT_EQ(field.GetText(), "2.5") << "the point is judged in the new text, not the old";
    field.Select();
    events->PushText("7");
    Frame();
    EXPECT_EQ(field.GetText(), "2.57");
    // Goes back to the text as it was when the edit began, which has to pass the same number rules
    // again.
    Tap("Escape");
    EXPECT_EQ(field.GetText(), "2.5") << "escape restores the point";

    struct Case {
        ContentType content;
        std::string start;
        bool atStart;  // typed at the start, else at the end
        std::string typed;
        std::string expected;
    };
    // In "2.5" + ".1" the second point is refused but the digit stays, giving "2.51". In the last
    // case the 3 is refused as well as the minus, because a digit may not stand before the sign
    // already there.
    const Case cases[] = {
        {ContentType::DecimalNumber, "2.5", false, ".1", "2.51"},
        {ContentType::DecimalNumber, "25", false, ".5.", "25.5"},
        {ContentType::DecimalNumber, "5", true, ".", ".5"},
        {ContentType::DecimalNumber, "-2.5", true, "-", "-2.5"},
        {ContentType::IntegerNumber, "12", true, "-", "-12"},
        {ContentType::IntegerNumber, "12", false, "-3", "123"},
        {ContentType::IntegerNumber, "-12", true, "-3", "-12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + " + " + c.typed);
        // The kind of content is set before the text, since the text is filtered by the kind in
        // force.
        field.Content = c.content;
        field.SetText(c.start);
        field.Activate();  // still selected: typing reaches it
        // Editing starts with the caret at the end, so only the cases that type at the start need
        // to move it.
        if (c.atStart) Tap("Home");
        events->PushText(c.typed);
        Frame();
        EXPECT_EQ(field.GetText(), c.expected);
        // Ends the edit, so that the next case starts a new one from its own text.
        Tap("Return");
    }
}

TEST_F(InputFieldTest, AfterChineseInOneFieldTheNextTakesTypingAndBackspace) {
    auto& next = Widget<InputField>("Next", {0, 200, 300, 40});
    Click({150, 120});
    ASSERT_TRUE(field.IsFocused());
    ReceiveText("zhang", true);
    Frame();
    ReceiveText("张三", false);
    Frame();
    EXPECT_EQ(field.GetText(), "张三");
    // The first field covers y 100 to 140 and this one y 200 to 240, so the click moves both the
    // focus and the editing.
    Click({150, 220});
    ASSERT_TRUE(next.IsFocused());
    EXPECT_FALSE(field.IsFocused());
    events->PushText("110101");
    Frame();
    EXPECT_EQ(next.GetText(), "110101");
    Tap("Backspace");
    EXPECT_EQ(next.GetText(), "11010");
    EXPECT_EQ(field.GetText(), "张三");

    // A composition left open when the focus moves ends with its field.
    Click({150, 120});
    ReceiveText("li", true);
    Frame();
    Click({150, 220});
    auto& nextShown = Place("NextShown", {0, 400, 300, 40}).AddComponent<Text>();
    next.TextComponent = Ref<Text>(nextShown);
    // The new field holds "11010" and gains only the 9. An "li" carried over would show in its
    // text, and one committed on leaving would show in the first field.
    events->PushText("9");
    Frame();
    EXPECT_EQ(nextShown.GetText(), "110109");
    EXPECT_EQ(field.GetText(), "张三");
}

class DropdownTest : public UiTest {
protected:
    // The members below hang under this one: the caption and list on the dropdown, the item on the
    // list, the label on the item. They are created in this order, so it must stay.
    Dropdown& dropdown = Widget<Dropdown>("Dropdown", {100, 500, 200, 40});
    // Children are placed from their parent's corner: the list covers 300 to 500, the item 460 to 500.
    Text& caption = Place("Caption", {0, 0, 200, 40}, &dropdown.Object()).AddComponent<Text>();
    SceneObject& list = Place("Template", {0, -200, 200, 200}, &dropdown.Object());
    Toggle& item = Widget<Toggle>("Item", {0, 160, 200, 40}, &list);
    Text& label = Place("Label", {0, 0, 200, 40}, &item.Object()).AddComponent<Text>();

    DropdownTest() {
        // The texts lie over the widgets that should be clicked. Taken out of hit testing, they
        // let the pointer through to the dropdown and its items.
        caption.RaycastTarget = false;
        label.RaycastTarget = false;
        // The list is only a pattern until the dropdown opens, so it starts hidden.
        list.SetActive(false);
        dropdown.Options = {"English", "中文", "Deutsch"};
        dropdown.CaptionText = Ref<Text>(caption);
        dropdown.Template = Ref<SceneObject>(list);
        dropdown.ItemToggle = Ref<Toggle>(item);
        dropdown.ItemText = Ref<Text>(label);
        // The options and the caption are assigned as plain fields, so the caption is brought up
        // to date by hand.
        dropdown.RefreshShownValue();
    }
};

TEST_F(DropdownTest, ADropdownListsItsOptionsAndTakesTheOneChosen) {
    std::vector<int> chosen;
    dropdown.OnValueChanged.listeners.Add([&](int v) { chosen.push_back(v); });
    EXPECT_EQ(caption.GetText(), "English");

    // The dropdown covers y 500 to 540, just above where its list opens.
    Click({200, 520});
    ASSERT_TRUE(dropdown.IsShown());
    std::vector<Toggle*> items = dropdown.Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]->Object().GetComponentInChildren<Text>()->GetText(), "中文");
    EXPECT_TRUE(items[0]->IsOn());
    EXPECT_EQ(events->Selected(), &items[0]->Object()) << "the list opens on the chosen option";
    // Items are 40 high from y 500 down, so the third covers 380 to 420.
    Click({200, 400});  // the third item, 40 below the second
    EXPECT_FALSE(dropdown.IsShown());
    EXPECT_FALSE(list.ActiveSelf());
    EXPECT_THAT(chosen, ElementsAre(2));
    EXPECT_EQ(caption.GetText(), "Deutsch");

    // Works without a click first, because choosing an option gives the focus back to the
    // dropdown.
    Tap("Return");
    ASSERT_TRUE(dropdown.IsShown()) << "submit opens it";
    Tap("Escape");
    EXPECT_FALSE(dropdown.IsShown());
    EXPECT_EQ(events->Selected(), &dropdown.Object());
    // Closing with Escape chooses nothing, so the one event from before is still the only one.
    EXPECT_THAT(chosen, ElementsAre(2));
}

TEST_F(DropdownTest, OptionsReplacedByFewerKeepTheValueAndOpenOnTheListAsItIs) {
    std::vector<int> chosen;
    dropdown.OnValueChanged.listeners.Add([&](int v) { chosen.push_back(v); });
    dropdown.SetValue(2);
    // Replacing the list does not touch the value. Only a later SetValue clamps, so 2 now points
    // past the single option.
    dropdown.Options = {"English"};
    EXPECT_EQ(dropdown.Value(), 2) << "a value set before is kept until set again";
    dropdown.RefreshShownValue();
    EXPECT_EQ(caption.GetText(), "") << "a value past the options shows none";

    Click({200, 520});
    ASSERT_TRUE(dropdown.IsShown());
    std::vector<Toggle*> items = dropdown.Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0]->IsOn()) << "no option is chosen";
    EXPECT_EQ(events->Selected(), &items[0]->Object()) << "the focus goes to the first option";
    // The single item covers y 460 to 500. Choosing it is a real change from 2 to 0, so an event
    // is raised.
    Click({200, 480});
    EXPECT_EQ(dropdown.Value(), 0);
    EXPECT_EQ(caption.GetText(), "English");
    EXPECT_THAT(chosen, ElementsAre(2, 0));
}

class ScrollTest : public UiTest {
protected:
    SceneObject& view = Place("View", {0, 0, 400, 400});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    // The content is 2000 high in a view of 400, so its y runs from -1600, with the top showing,
    // to 0, with the bottom showing. Moving it up raises y and reveals what is further down.
    RectTransform& content = *Place("Content", {0, -1600, 400, 2000}, &view).GetComponent<RectTransform>();

    ScrollTest() {
        // The view needs an image to be hit, or the finger would find nothing to drag.
        view.AddComponent<UiImage>();
        scroll.Content = Ref<RectTransform>(content);
        scroll.Horizontal = false;
    }
    float Y() const { return content.AnchoredPosition.y; }
    /// A fling upwards: 60 pixels a frame, then let go.
    void Fling(float startY, int moves) {
        Finger(Kind::TouchDown, 0, {200, startY});
        Frame();
        for (int i = 1; i <= moves; ++i) {
            Finger(Kind::TouchMove, 0, {200, startY + 60.0f * float(i)});
            Frame();
        }
        // The finger lifts where it last was, so the release adds no movement of its own and the
        // speed comes from the moves alone.
        Finger(Kind::TouchUp, 0, {200, startY + 60.0f * float(moves)});
        Frame();
    }
};

TEST_F(ScrollTest, ReleasedContentCarriesOnAndSlowsDown) {
    Fling(50, 4);
    float released = Y();
    // Four moves of 60 make 240. The tolerance of one move leaves room for the start of the drag
    // and for the frame of the release.
    EXPECT_NEAR(released, -1600 + 240, 60) << "the content followed the finger";
    std::vector<float> steps;
    for (int i = 0; i < 4; ++i) {
        float before = Y();
        Frame();
        steps.push_back(Y() - before);
    }
    EXPECT_GT(steps[0], 20) << "it keeps going, near the finger's speed (60 a frame)";
    // Each step must be smaller than the one before; a constant or growing speed would fail.
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i], steps[i - 1]) << i;
    // Ten seconds, ample time to slow down. The velocity must then be exactly zero, not just
    // small.
    Frame(300);
    EXPECT_EQ(scroll.Velocity(), Vec2(0)) << "and comes to rest";
    EXPECT_LE(Y(), 0);

    scroll.Inertia = false;
    Fling(50, 2);
    float after = Y();
    // The content is compared with its place after the release frame, so even a small leftover
    // speed would be caught.
    Frame(5);
    EXPECT_EQ(Y(), after) << "without inertia it stops where it is let go";
}

TEST_F(ScrollTest, PulledPastItsEndItStretchesLessAndSpringsBack) {
    // The top is at the view's top: pulling down goes past the end.
    content.AnchoredPosition.y = -1600;
    Finger(Kind::TouchDown, 0, {200, 300});
    Frame();
    Finger(Kind::TouchMove, 0, {200, 100});
    Frame();
    // The finger pulls down by 200 and y drops below -1600; the difference is how far the content
    // has stretched past its end.
    float stretched = -1600 - Y();
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 200) << "an elastic end gives less than the pull";
    Finger(Kind::TouchUp, 0, {200, 100});
    Frame(30);
    EXPECT_NEAR(Y(), -1600, 0.5f) << "back within a second";
    // A normalized y of 1 is the top of the content and 0 the bottom.
    EXPECT_NEAR(scroll.NormalizedPosition().y, 1, 1e-3f) << "at the top";

    scroll.MovementType = ScrollMovement::Clamped;
    Finger(Kind::TouchDown, 0, {200, 300});
    Frame();
    Finger(Kind::TouchMove, 0, {200, 100});
    Frame();
    EXPECT_FLOAT_EQ(Y(), -1600) << "a clamped view does not move past its end";
    Finger(Kind::TouchUp, 0, {200, 100});
    Frame();
    scroll.SetNormalizedPosition({0, 0});
    EXPECT_FLOAT_EQ(Y(), 0) << "the bottom of the content at the bottom of the view";
}

class ScrollBarTest : public ScrollTest {
protected:
    /// A bar at `rect` whose handle fills its whole thickness.
    ScrollBar& Bar(std::string name, UiRect rect, ScrollBarDirection direction) {
        auto& bar = Widget<ScrollBar>(std::move(name), rect);
        SceneObject& handle = Place("Handle", {0, 0, 0, 0}, &bar.Object());
        handle.AddComponent<UiImage>();
        auto& r = *handle.GetComponent<RectTransform>();
        // The anchors now span the whole parent and the size delta is zero, so the handle is
        // exactly as large as the area between its anchors.
        r.AnchorMax = {1, 1};
        r.Pivot = {0.5f, 0.5f};
        r.SizeDelta = Vec2(0);
        bar.HandleRect = Ref<RectTransform>(r);
        bar.Direction = direction;
        return bar;
    }
    static Vec2 HandleCentre(const ScrollBar& bar) { return bar.HandleRect->Rect().Center(); }
};

TEST_F(ScrollBarTest, ABarShowsTheViewsShareAndPlaceAndMovesTheView) {
    ScrollBar& bar = Bar("Bar", {420, 0, 20, 400}, ScrollBarDirection::BottomToTop);
    scroll.VerticalScrollBar = Ref<ScrollBar>(bar);
    int barEvents = 0, scrollEvents = 0;
    bar.OnValueChanged.listeners.Add([&](float) { ++barEvents; });
    scroll.OnValueChanged.listeners.Add([&](Vec2) { ++scrollEvents; });
    // One frame lets the scroll view pass its share and place on to the bar it has just been
    // given.
    Frame();
    EXPECT_FLOAT_EQ(bar.Size(), 0.2f) << "400 of 2000 shown";
    EXPECT_FLOAT_EQ(bar.Value(), 1) << "the content's top is at the view's top";
    // The handle is 0.2 * 400 = 80 long, so at the top its centre is at 400 - 40 = 360.
    EXPECT_NEAR(HandleCentre(bar).y, 360, 1e-3f) << "the handle at the top";

    bar.SetValue(0);
    EXPECT_FLOAT_EQ(Y(), 0) << "the view follows at once, to the content's bottom";
    EXPECT_EQ(scrollEvents, 1);
    // Bar and view drive each other. The bar is set silently here, otherwise its event would move
    // the view again and the two could chase each other.
    scroll.SetNormalizedPosition({0, 0.5f});
    EXPECT_FLOAT_EQ(bar.Value(), 0.5f) << "and the bar follows the view";
    EXPECT_EQ(barEvents, 1) << "without raising its event";

    Fling(50, 3);
    EXPECT_LT(bar.Value(), 0.5f) << "a fling upwards shows more of the bottom: the bar follows";

    content.SizeDelta.y = 4000;
    scroll.Rebuild();
    // The view shows 400 of 4000 now. No frame runs, so the rebuild itself must pass on the new
    // size.
    EXPECT_FLOAT_EQ(bar.Size(), 0.1f) << "a rebuild resizes the handle at once";

    float before = Y();
    view.SetActive(false);
    bar.SetValue(0.25f);
    EXPECT_FLOAT_EQ(Y(), before) << "an inactive view does not follow";
    view.SetActive(true);
    // The travel is now 4000 - 400 = 3600, so a value of 0.75 puts the content at -2700.
    bar.SetValue(0.75f);
    EXPECT_FLOAT_EQ(Y(), -0.75f * 3600) << "an active one does again";
}

TEST_F(ScrollBarTest, TheHandleDragsAndPagesAndStepsInEachDirection) {
    struct Case {
        std::string_view name;
        ScrollBarDirection direction;
        UiRect rect;
        // Points and moves are built from this direction, so the same distances and expected
        // values serve for the four bars.
        Vec2 towardsOne;  // the way the value grows on screen
        std::string_view decreaseKey;
    };
    const Case cases[] = {
        {"LeftToRight", ScrollBarDirection::LeftToRight, {500, 450, 400, 40}, {1, 0}, "Left"},
        {"RightToLeft", ScrollBarDirection::RightToLeft, {500, 550, 400, 40}, {-1, 0}, "Right"},
        {"BottomToTop", ScrollBarDirection::BottomToTop, {950, 100, 40, 400}, {0, 1}, "Down"},
        {"TopToBottom", ScrollBarDirection::TopToBottom, {1050, 100, 40, 400}, {0, -1}, "Up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollBar& bar = Bar(std::string(c.name), c.rect, c.direction);
        bar.SetSize(0.25f);  // a 100-long handle in 300 of room
        bar.SetValue(0.5f);
        EXPECT_NEAR(glm::distance(HandleCentre(bar), c.rect.Center()), 0, 1e-3f);

        // The point is 30 from the handle's centre, inside its half length of 50. A drag of 60
        // over 300 of room adds 0.2 to the value, giving 0.7; a handle that jumped to centre on
        // the pointer would end elsewhere.
        Vec2 grab = HandleCentre(bar) - c.towardsOne * 30.0f;
        Mouse(Kind::MouseMove, grab);
        Mouse(Kind::MouseDown, grab);
        Frame();
        EXPECT_FLOAT_EQ(bar.Value(), 0.5f) << "a press on the handle moves nothing";
        Mouse(Kind::MouseMove, grab + c.towardsOne * 60.0f);
        Frame();
        Mouse(Kind::MouseUp, grab + c.towardsOne * 60.0f);
        Frame();
        EXPECT_NEAR(bar.Value(), 0.7f, 1e-4f) << "the handle keeps its place under the pointer";

        // The point is 5 short of the bar's end, beyond the handle. A page equals the bar's size
        // of 0.25: 0.7 becomes 0.95, and the next press would give 1.2 but stops at 1.
        Click(c.rect.Center() + c.towardsOne * 195.0f);
        EXPECT_NEAR(bar.Value(), 0.95f, 1e-4f) << "a press beside the handle moves a page";
        Click(c.rect.Center() + c.towardsOne * 195.0f);
        EXPECT_FLOAT_EQ(bar.Value(), 1) << "up to the end";

        EXPECT_EQ(events->Selected(), &bar.Object());
        // The clicks gave the bar the focus, so the key reaches it. One step is 0.1.
        Tap(c.decreaseKey);
        EXPECT_NEAR(bar.Value(), 0.9f, 1e-4f) << "a key along its axis steps it";
    }
}

TEST_F(UiTest, PicturesAndColoursMoveOverTime) {
    auto& image = Place("Picture", {0, 0, 10, 10}).AddComponent<UiImage>();
    auto& frames = image.Object().AddComponent<AnimatedPicture>();
    frames.Frames = {"f0", "f1", "f2"};
    frames.FramesPerSecond = 10;
    frames.Loop = false;
    int finished = 0;
    frames.OnFinished.listeners.Add([&] { ++finished; });
    frames.Play();
    // Play shows the first picture at once, before any frame runs.
    EXPECT_EQ(image.Sprite, "f0");
    Frame(4);  // 0.133 s
    EXPECT_EQ(image.Sprite, "f1");
    // Ten frames make 0.333 s, past the 0.3 s that three pictures take at 10 a second. Without
    // looping it stays on the last one and reports its end once.
    Frame(6);
    EXPECT_EQ(image.Sprite, "f2");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(frames.IsPlaying());

    auto& tween = image.Object().AddComponent<ColorTween>();
    tween.From = Color::Black();
    tween.To = Color::White();
    tween.Duration = 1;
    tween.LoopMode = TweenLoop::PingPong;
    tween.Play();
    Frame(15);
    EXPECT_NEAR(image.GetColor().r, 0.5f, 1e-3f);
    // 45 frames make 1.5 s in all: up to white in the first second, then halfway back.
    Frame(30);
    EXPECT_NEAR(image.GetColor().g, 0.5f, 1e-3f) << "on its way back";
    // The loop mode is still PingPong, yet PlayTo runs once, ends exactly on its colour and stops.
    // It takes 15 frames of the 30 given.
    tween.PlayTo(Color(1, 0, 0, 1), 0.5f);
    Frame(30);
    EXPECT_EQ(image.GetColor(), Color(1, 0, 0, 1));
    EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(UiTest, APictureWhoseFramesAreEmptiedWhilePlayingStops) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        auto& image = Place("Picture", {0, 0, 10, 10}).AddComponent<UiImage>();
        auto& frames = image.Object().AddComponent<AnimatedPicture>();
        frames.Frames = {"f0", "f1"};
        frames.Loop = loop;
        int finished = 0;
        frames.OnFinished.listeners.Add([&] { ++finished; });
        frames.Play();
        Frame(2);
        // The list is emptied while a picture from it is showing. The next step must notice this
        // before it uses its place in the list.
        frames.Frames.clear();
        Frame(2);
        EXPECT_FALSE(frames.IsPlaying());
        EXPECT_EQ(frames.CurrentFrame(), 0);
        EXPECT_EQ(finished, 0) << "it did not play to its end";
        // The handler refers to a counter of this pass, while the picture lives on as long as the
        // engine.
        frames.OnFinished.listeners.Clear();
    }
}

}  // namespace
}  // namespace sl
