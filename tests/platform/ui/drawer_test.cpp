/*
 * Renders UI into a hidden window and checks the result by reading pixels back. The window is
 * shared by the whole suite, while each test gets its own engine with a black camera and a canvas.
 * Tests build objects under that canvas, call Draw to run one frame and fetch the image, then
 * compare chosen points with the colours that the layout, alpha and clipping should give. One test
 * works in plain pixels; the other builds a full settings panel and draws it in two window shapes.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/render_system.h"
#include "platform/render/screen_capture.h"
#include "platform/render/window.h"
#include "platform/scene/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_drawer.h"
#include "platform/ui/ui_walk.h"
#include "ui_fixture.h"

// The GL driver keeps some allocations for the life of the process and is unloaded before the leak
// check runs, which would hide where they came from: keep it loaded and leave its own blocks out.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker's runtime looks this function up by name, hence the C linkage. Each line
    // drops the leaks whose call stack has a matching function, source file or module, which works
    // only while the module is still mapped.
    return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\nleak:libgbm\nleak:libSDL2\n";
}

namespace sl {
namespace {

// RTLD_NODELETE keeps a library mapped even after its last dlclose, so the handles can be dropped.
// A library that is not found yields null, which is ignored, and the tests run as before without
// it pinned.
void PinDriver() {
    for (const char* library : {"libEGL_mesa.so.0", "libglapi.so.0", "libgbm.so.1"})
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
}

// These serve as both window size and default reference resolution, so one canvas unit is one
// pixel unless a test changes either.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

/// A real window off screen: the cameras draw black, then the UI over it.
class DrawerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        PinDriver();
        OpenWindow(kWidth, kHeight);
    }
    static void OpenWindow(int width, int height) {
        // Closes the old window before the new one is made; assigning alone would keep both alive
        // until Open had returned.
        window_.reset();
        std::string error;
        window_ =
            Window::Open({.width = width, .height = height, .multisample = false, .hidden = true}, error);
        // A failed ASSERT only leaves this function, not its caller, which is why SetUp checks the
        // window again.
        ASSERT_TRUE(window_) << error;
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(window_);
        window_->ReportScreen();
        RegisterUiTypes(TypeRegistry::Get());
        engine.AddSystem<RenderSystem>();
        engine.AddSystem<UiSystem>().SetDrawer(MakeGlUiDrawer());
        Camera& camera = engine.CreateObject("Camera").AddComponent<Camera>();
        // A known black background makes blends predictable: blue at half alpha over it reads as
        // (0, 0, 0.5).
        camera.SetClearFlags(CameraClearFlags::SolidColor);
        camera.SetBackgroundColor({0, 0, 0, 1});
        root = &engine.CreateObject("Canvas");
        root->AddComponent<Canvas>().ReferenceResolution = {kWidth, kHeight};
    }

    // Places a T by its lower left corner. With anchors and pivot all at zero, AnchoredPosition is
    // the offset from the parent's lower left corner and SizeDelta is the full size. A null parent
    // means the canvas. For example, Blue at 0, 0 inside Faded at 100, 0 covers x from 100 to 200.
    template <class T>
    T& Add(const std::string& name, UiRect rect, SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name);
        o.SetParent(parent ? parent : root, false);
        auto& r = o.AddComponent<RectTransform>();
        r.AnchorMin = r.AnchorMax = r.Pivot = {0, 0};
        r.AnchoredPosition = rect.Min();
        r.SizeDelta = rect.Size();
        return o.AddComponent<T>();
    }

    /// Set SL_RENDER_SHOTS to a folder to look at what each test drew.
    Image Draw(const std::string& shot = "") {
        engine.RunFrame(1.0 / 30);
        Image frame = ScreenCapture::ReadScreenPixels();
        // Saving is optional and does not affect the checks. The shot suffix keeps several images
        // from one test apart, as in Ui.EveryWidgetDrawsAnchoredAt16By9And4By3.16x9.png.
        if (const char* folder = std::getenv("SL_RENDER_SHOTS")) {
            const auto* info = testing::UnitTest::GetInstance()->current_test_info();
            frame.Save(std::filesystem::path(folder) / (std::string("Ui.") + info->name() + shot + ".png"));
        }
        return frame;
    }
    /// An object anchored to its parent's box from `anchorMin` to `anchorMax` with `offset` corners.
    SceneObject& Box(const std::string& name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                     Vec2 offsetMin = Vec2(0), Vec2 offsetMax = Vec2(0)) {
        SceneObject& o = engine.CreateObject(name);
        o.SetParent(parent ? parent : root, false);
        auto& r = o.AddComponent<RectTransform>();
        // Where both anchors are the same point, the offsets alone give the size: anchors at 1, 1
        // with offsets -40, -40 and 0, 0 make a 40 unit square in the top right corner. Where the
        // anchors differ, the box stretches with its parent and the offsets inset it.
        r.AnchorMin = anchorMin;
        r.AnchorMax = anchorMax;
        r.SetOffsetMin(offsetMin);
        r.SetOffsetMax(offsetMax);
        return o;
    }
    // Fills the parent except for 8 units at the left and right. It takes no raycasts, so it does
    // not cover the widget behind it for the pointer.
    Text& Label(SceneObject& parent, const std::string& text, int size, TextAnchor alignment) {
        auto& label = Box("Label", &parent, {0, 0}, {1, 1}, {8, 0}, {-8, 0}).AddComponent<Text>();
        label.SetText(text);
        label.FontSize = size;
        label.Alignment = alignment;
        label.SetColor(Color(0.1f, 0.1f, 0.12f, 1));
        label.RaycastTarget = false;
        return label;
    }
    /// A settings panel with one of every widget, on a 1280 x 720 reference canvas.
    void BuildGallery();

    Engine engine;
    SceneObject* root = nullptr;
    // Outlives each test, so a test that opens another size has to put the kWidth by kHeight
    // window back.
    static std::unique_ptr<Window> window_;
};

std::unique_ptr<Window> DrawerTest::window_;

// Compares red, green and blue but not alpha, allowing about 5 steps of 255 for rounding. Pixel
// rows count up from the bottom, like canvas coordinates.
void ExpectColor(const Image& image, int x, int y, Color want) {
    Color got = image.Pixel(x, y);
    constexpr float kTolerance = 0.02f;
    EXPECT_NEAR(got.r, want.r, kTolerance) << x << ", " << y;
    EXPECT_NEAR(got.g, want.g, kTolerance) << x << ", " << y;
    EXPECT_NEAR(got.b, want.b, kTolerance) << x << ", " << y;
}

TEST_F(DrawerTest, DrawsPicturesTextGroupsAndClipsOverTheScene) {
    Add<UiImage>("Red", {0, 0, 100, 180}).SetColor(Color(1, 0, 0, 1));
    auto& faded = Add<CanvasGroup>("Faded", {100, 0, 100, 90});
    faded.Alpha = 0.5f;
    Add<UiImage>("Blue", {0, 0, 100, 90}, &faded.Object()).SetColor(Color(0, 0, 1, 1));
    auto& mask = Add<RectMask>("Mask", {200, 0, 60, 60});
    // Unclipped this would cover x 150 to 350 and y -50 to 150, including both points checked as
    // black below. The mask leaves x 200 to 260 and y 0 to 60.
    auto& big = Add<UiImage>("Big", {-50, -50, 200, 200}, &mask.Object());
    big.SetColor(Color(0, 1, 0, 1));
    auto& text = Add<Text>("Text", {100, 100, 220, 80});
    text.FontSize = 40;
    text.SetText("中文<color=#FFFF00>字</color>");

    Image frame = Draw();
    ExpectColor(frame, 50, 90, {1, 0, 0});
    ExpectColor(frame, 150, 45, {0, 0, 0.5f});
    ExpectColor(frame, 230, 30, {0, 1, 0});
    ExpectColor(frame, 230, 70, {0, 0, 0});  // the mask clips its child
    ExpectColor(frame, 300, 30, {0, 0, 0});
    // The glyphs leave white and, in the span, yellow pixels inside the text's rectangle.
    int white = 0, yellow = 0;
    for (int y = 100; y < 180; ++y) {
        for (int x = 100; x < 320; ++x) {
            Color c = frame.Pixel(x, y);
            // The blue limits keep the two counts apart, and a glyph's soft edges, blended with
            // black, reach neither. Low totals suffice, so the exact glyph shapes do not matter.
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
            if (c.r > 0.9f && c.g > 0.9f && c.b < 0.1f) ++yellow;
        }
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(yellow, 25);
}

void DrawerTest::BuildGallery() {
    root->GetComponent<Canvas>()->ReferenceResolution = {1280, 720};
    Box("Corner", nullptr, {1, 1}, {1, 1}, {-40, -40}, {0, 0})
        .AddComponent<UiImage>()
        .SetColor(Color(1, 0, 0, 1));
    // An 800 by 600 unit panel, centred because both anchors are the middle of the canvas.
    SceneObject& panel = Box("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {-400, -300}, {400, 300});
    panel.AddComponent<UiImage>().SetColor(Color(0.93f, 0.94f, 0.96f, 1));
    auto& column = panel.AddComponent<VerticalLayoutGroup>();
    column.Pad = {24, 24, 20, 20};
    column.Spacing = 12;
    column.ChildControlWidth = column.ChildControlHeight = true;
    // Rows keep the heights they ask for instead of sharing the spare space. They add up to 428
    // units, and five gaps of 12 make 488, which leaves room for the padding within 600.
    column.ChildForceExpandHeight = false;
    auto row = [&](const std::string& name, float height) -> SceneObject& {
        // The box starts with no size; the column's layout gives it its width and, from the
        // LayoutElement, its height.
        SceneObject& o = Box(name, &panel, {0, 1}, {0, 1});
        o.AddComponent<LayoutElement>().PreferredHeight = height;
        return o;
    };
    Label(row("Title", 56), "设置 Settings：<color=#D04020>中文与颜色</color>", 40, TextAnchor::MiddleCenter);

    SceneObject& buttons = row("Buttons", 56);
    auto& line = buttons.AddComponent<HorizontalLayoutGroup>();
    line.Spacing = 16;
    line.ChildControlWidth = line.ChildControlHeight = true;
    for (std::string name : {"开始游戏", "Options", "退出"}) {
        SceneObject& b = Box(name, &buttons, {0, 0}, {0, 0});
        b.AddComponent<UiImage>().SetColor(Color(0.55f, 0.75f, 0.95f, 1));
        b.AddComponent<Button>();
        Label(b, name, 28, TextAnchor::MiddleCenter);
    }

    SceneObject& toggles = row("Toggles", 40);
    auto& toggleLine = toggles.AddComponent<HorizontalLayoutGroup>();
    toggleLine.ChildControlWidth = toggleLine.ChildControlHeight = true;
    for (int i = 0; i < 2; ++i) {
        SceneObject& t = Box("Toggle", &toggles, {0, 0}, {0, 0});
        SceneObject& boxObject = Box("Box", &t, {0, 0.5f}, {0, 0.5f}, {0, -16}, {32, 16});
        boxObject.AddComponent<UiImage>().SetColor(Color(1, 1, 1, 1));
        auto& toggle = t.AddComponent<Toggle>();
        toggle.TargetGraphic = Ref<Graphic>(boxObject.GetComponent<UiImage>());
        auto& check = Box("Check", &boxObject, {0, 0}, {1, 1}, {6, 6}, {-6, -6}).AddComponent<UiImage>();
        check.SetColor(Color(0.2f, 0.6f, 0.3f, 1));
        toggle.Checkmark = Ref<Graphic>(check);
        // The first toggle is on and the second off, so both looks appear in one picture.
        toggle.SetIsOnWithoutNotify(i == 0);
        // Leaves 40 units for the 32 unit box. The label adds its own inset of 8, so its text area
        // starts 48 units in.
        Box("Pad", &t, {0, 0}, {1, 1}, {40, 0}, {0, 0});
        Label(*t.FindChild("Pad"), i == 0 ? "阴影 Shadows" : "光晕 Bloom", 26, TextAnchor::MiddleLeft);
    }

    SceneObject& sliderRow = row("Slider", 32);
    auto& track = Box("Track", &sliderRow, {0, 0.5f}, {1, 0.5f}, {0, -6}, {0, 6}).AddComponent<UiImage>();
    track.SetColor(Color(0.7f, 0.7f, 0.75f, 1));
    auto& slider = sliderRow.AddComponent<Slider>();
    // Fill and handle sit under the track rather than the row, so their anchors are measured along
    // the bar itself.
    auto& fill = Box("Fill", &track.Object(), {0, 0}, {1, 1}).AddComponent<UiImage>();
    fill.SetColor(Color(0.25f, 0.5f, 0.9f, 1));
    SceneObject& handle = Box("Handle", &track.Object(), {0, 0.5f}, {0, 0.5f}, {-12, -16}, {12, 16});
    handle.AddComponent<UiImage>().SetColor(Color(0.15f, 0.2f, 0.35f, 1));
    slider.FillRect = Ref<RectTransform>(fill.Object().GetComponent<RectTransform>());
    slider.HandleRect = Ref<RectTransform>(handle.GetComponent<RectTransform>());
    slider.SetValueWithoutNotify(0.65f);

    SceneObject& fields = row("Fields", 44);
    auto& fieldLine = fields.AddComponent<HorizontalLayoutGroup>();
    fieldLine.Spacing = 16;
    fieldLine.ChildControlWidth = fieldLine.ChildControlHeight = true;
    SceneObject& drop = Box("Language", &fields, {0, 0}, {0, 0});
    drop.AddComponent<UiImage>();
    auto& dropdown = drop.AddComponent<Dropdown>();
    dropdown.Options = {"简体中文 ▼", "English ▼"};
    dropdown.CaptionText = Ref<Text>(Label(drop, "", 26, TextAnchor::MiddleLeft));
    // Comes after Options and CaptionText are set, since it fills the empty caption from them.
    dropdown.RefreshShownValue();
    SceneObject& pw = Box("Password", &fields, {0, 0}, {0, 0});
    pw.AddComponent<UiImage>();
    auto& field = pw.AddComponent<InputField>();
    field.Content = ContentType::Password;
    field.TextComponent = Ref<Text>(Label(pw, "", 26, TextAnchor::MiddleLeft));
    // Set last, once the content type and the text component that shows it are in place.
    field.SetTextWithoutNotify("密码secret");

    SceneObject& bottom = row("Bottom", 200);
    auto& split = bottom.AddComponent<HorizontalLayoutGroup>();
    split.Spacing = 16;
    split.ChildControlWidth = split.ChildControlHeight = true;
    SceneObject& view = Box("Scroll", &bottom, {0, 0}, {0, 0});
    view.AddComponent<UiImage>().SetColor(Color(1, 1, 1, 1));
    view.AddComponent<RectMask>();
    view.AddComponent<LayoutElement>().FlexibleWidth = 3;
    // The content hangs from the view's top edge and is 400 units high, twice the row's 200, so
    // the mask has something to cut off. Ten items of 36 plus 16 of padding need 376 of it.
    SceneObject& content = Box("Content", &view, {0, 1}, {1, 1}, {0, -400}, {0, 0});
    auto& list = content.AddComponent<VerticalLayoutGroup>();
    list.Pad = {8, 8, 8, 8};
    list.ChildControlWidth = list.ChildControlHeight = true;
    list.ChildForceExpandHeight = false;
    for (int i = 1; i <= 10; ++i) {
        SceneObject& item = Box("Item", &content, {0, 1}, {0, 1});
        item.AddComponent<LayoutElement>().PreferredHeight = 36;
        Label(item, "第" + std::to_string(i) + "关 Level " + std::to_string(i), 24, TextAnchor::MiddleLeft);
    }
    view.AddComponent<ScrollRect>().Content = Ref<RectTransform>(content.GetComponent<RectTransform>());
    SceneObject& dial = Box("Dial", &bottom, {0, 0}, {0, 0});
    auto& cooldown = dial.AddComponent<UiImage>();
    cooldown.SetColor(Color(0.9f, 0.6f, 0.2f, 1));
    cooldown.Type = ImageType::Filled;
    cooldown.Method = FillMethod::Radial360;
    // Origin 2 is the top of the circle, so seven tenths of it are filled starting from there.
    cooldown.FillOrigin = 2;
    cooldown.SetFillAmount(0.7f);
    SceneObject& faded = Box("Faded", &bottom, {0, 0}, {0, 0});
    // The group's alpha applies to the image and to the label under it alike.
    faded.AddComponent<CanvasGroup>().Alpha = 0.4f;
    faded.AddComponent<UiImage>().SetColor(Color(0.2f, 0.2f, 0.8f, 1));
    Label(faded, "半透明", 28, TextAnchor::MiddleCenter);
}

TEST_F(DrawerTest, EveryWidgetDrawsAnchoredAt16By9And4By3) {
    struct Case {
        int width, height;
        std::string shot;
    };
    for (const Case& c : {Case{640, 360, ".16x9"}, Case{480, 360, ".4x3"}}) {
        SCOPED_TRACE(c.shot);
        OpenWindow(c.width, c.height);
        // SetUp reported the window that has just been replaced, so the new size has to be
        // reported before drawing.
        window_->ReportScreen();
        // The gallery is built once and kept for the second shape, so that pass also checks that
        // existing objects are laid out afresh.
        if (root->ChildCount() == 0) BuildGallery();
        Image frame = Draw(c.shot);
        // Read after Draw, when the canvas has met the new window size. At 640 by 360 it is 0.5:
        // the 40 unit mark is 20 pixels wide, so 18 pixels in is still red and 22 is black.
        float scale = root->GetComponent<Canvas>()->ScaleFactor();
        // The corner mark sits in the top right corner whatever the shape of the window.
        int inside = int(40 * scale) - 2;
        ExpectColor(frame, c.width - 2, c.height - 2, {1, 0, 0});
        ExpectColor(frame, c.width - inside, c.height - inside, {1, 0, 0});
        ExpectColor(frame, c.width - inside - 4, c.height - inside - 4, {0, 0, 0});
        // The panel stays centred and keeps its shape.
        ExpectColor(frame, c.width / 2, int(float(c.height) / 2 + 295 * scale), {0.93f, 0.94f, 0.96f});
        // The panel's edges lie 400 units to the side and 300 up, so 295 up is just inside and 405
        // left just outside. At scale 0.5 in the wide window, the edge is at x 120 and the point
        // read at 117.
        ExpectColor(frame, int(float(c.width) / 2 - 405 * scale), c.height / 2, {0, 0, 0});
    }
    // Later tests in the suite count on pixel positions in the usual window.
    OpenWindow(kWidth, kHeight);
}

}  // namespace
}  // namespace sl
