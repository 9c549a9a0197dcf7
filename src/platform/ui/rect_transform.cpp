/*
 * Converts between the stored anchors, pivot, position and size and a real rectangle in canvas
 * units. Rect needs the parent's rectangle first and gets it through ParentRectOf and RectOf,
 * which may call Rect again, so a query climbs the ancestors and nothing is cached. PlaceIn and
 * SetSize run the same arithmetic backwards, against a parent rectangle that the caller supplies.
 */
#include "platform/ui/rect_transform.h"

#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"

namespace sl {

void RectTransform::SetOffsetMin(Vec2 offset) {
    // Read before SizeDelta changes, because OffsetMax is computed from it.
    Vec2 max = OffsetMax();
    SizeDelta = max - offset;
    AnchoredPosition = offset + SizeDelta * Pivot;
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    Vec2 min = OffsetMin();
    SizeDelta = offset - min;
    AnchoredPosition = min + SizeDelta * Pivot;
}

UiRect RectTransform::Rect() const {
    if (const Canvas* canvas = Object().GetComponent<Canvas>(); canvas && canvas->IsRoot())
        return canvas->CanvasRect();
    UiRect parent = ParentRectOf(Object());
    Vec2 anchorMin = parent.Min() + parent.Size() * AnchorMin;
    Vec2 anchorMax = parent.Min() + parent.Size() * AnchorMax;
    Vec2 size = (anchorMax - anchorMin) + SizeDelta;
    Vec2 reference = anchorMin + (anchorMax - anchorMin) * Pivot;
    // Centre anchors and pivot in a parent 200 wide from 0, width 100, position 10: the reference
    // is 100, so min is 100 + 10 - 50 = 60.
    Vec2 min = reference + AnchoredPosition - size * Pivot;
    return {min.x, min.y, size.x, size.y};
}

Vec2 RectTransform::CanvasPosition() const {
    UiRect rect = Rect();
    return rect.Min() + rect.Size() * Pivot;
}

void RectTransform::PlaceIn(const UiRect& parentRect, const UiRect& rect) {
    Vec2 anchorMin = parentRect.Min() + parentRect.Size() * AnchorMin;
    Vec2 anchorMax = parentRect.Min() + parentRect.Size() * AnchorMax;
    SizeDelta = rect.Size() - (anchorMax - anchorMin);
    Vec2 reference = anchorMin + (anchorMax - anchorMin) * Pivot;
    AnchoredPosition = rect.Min() + rect.Size() * Pivot - reference;
}

void RectTransform::SetSize(int axis, float size, const UiRect& parentRect) {
    float span = parentRect.Size()[axis] * (AnchorMax[axis] - AnchorMin[axis]);
    // AnchoredPosition is untouched, so the rectangle grows around its pivot.
    SizeDelta[axis] = size - span;
}

UiRect RectOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (auto* rect = o->GetComponent<RectTransform>()) return rect->Rect();
        if (auto* canvas = o->GetComponent<Canvas>()) return canvas->CanvasRect();
    }
    return {};
}

UiRect ParentRectOf(const SceneObject& object) {
    return object.Parent() ? RectOf(*object.Parent()) : UiRect{};
}

}  // namespace sl
