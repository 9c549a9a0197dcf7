/*
 * Works out how large a canvas is and which canvas and groups apply to an object, by walking up
 * its parents. Disabled canvases and groups are passed over on the way. The scale comes from the
 * settings of the outermost canvas, and CanvasRect divides the screen size by it. A run-wide
 * counter rises when a canvas is enabled, disabled or destroyed, so a reader can compare two
 * values to notice a change.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/screen.h"
#include "platform/ui/rect_transform.h"

namespace sl {
namespace {
// Keeps a constant scale of zero or below from reaching the division in CanvasRect.
constexpr float kMinScale = 1e-3f;
RunWide<std::uint64_t> sEnableChanges;
}  // namespace

std::uint64_t Canvas::EnableChanges() {
    return *sEnableChanges;
}

Canvas::~Canvas() {
    ++*sEnableChanges;
}

void Canvas::OnEnable() {
    ++*sEnableChanges;
}

void Canvas::OnDisable() {
    ++*sEnableChanges;
}

bool Canvas::IsRoot() const {
    for (const SceneObject* o = Object().Parent(); o; o = o->Parent()) {
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) return false;
    }
    return true;
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const SceneObject* o = Object().Parent(); o; o = o->Parent()) {
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    }
    return *root;
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    if (root.ScaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(root.ConstantScale, kMinScale);
    Vec2 reference = glm::max(root.ReferenceResolution, Vec2(1));
    // A minimised window reports no size; the canvas keeps a usable one.
    float widthScale = float(std::max(Screen::Width(), 1)) / reference.x;
    float heightScale = float(std::max(Screen::Height(), 1)) / reference.y;
    // With a width scale of 2, a height scale of 1 and match 0.5, the logs 1 and 0 blend to 0.5,
    // giving about 1.414.
    float match = std::clamp(root.Match, 0.0f, 1.0f);
    // Blending in log space keeps the same result for a screen and its transpose at 0.5.
    return std::exp2(std::lerp(std::log2(widthScale), std::log2(heightScale), match));
}

UiRect Canvas::CanvasRect() const {
    if (!IsRoot()) {
        const RectTransform* rect = Object().GetComponent<RectTransform>();
        return rect ? rect->Rect() : ParentRectOf(Object());
    }
    float scale = ScaleFactor();
    return {0, 0, float(std::max(Screen::Width(), 1)) / scale, float(std::max(Screen::Height(), 1)) / scale};
}

GroupState GroupStateOf(const SceneObject& object) {
    GroupState state;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        const CanvasGroup* group = o->GetComponent<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        state.alpha *= group->Alpha;
        state.interactable = state.interactable && group->Interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts;
        // The group that ignores its parents has already been applied itself; only those above it
        // are cut off.
        if (group->IgnoreParentGroups) break;
    }
    return state;
}

// The search starts at the object itself; null when no enabled canvas is found.
Canvas* CanvasOf(const SceneObject& object) {
    Canvas* found = nullptr;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) found = c;
    }
    return found;
}

}  // namespace sl
