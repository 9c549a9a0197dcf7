#pragma once
/// The rectangle of a UI object inside its parent's: two anchors (fractions of the parent), a
/// pivot (a fraction of itself), the pivot's offset from the anchors' reference point, and the size
/// beyond the anchors' span. Rectangles are in canvas units, y up; the canvas maps them to pixels.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_rect.h"

namespace sl {

class Canvas;

class RectTransform final : public Component {
public:
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    Vec2 Pivot{0.5f, 0.5f};
    Vec2 AnchoredPosition{0};
    Vec2 SizeDelta{100, 100};

    static void Describe(TypeInfo<RectTransform>& type) {
        type.SingleOnObject()
            .Field("anchorMin", &RectTransform::AnchorMin)
            .Field("anchorMax", &RectTransform::AnchorMax)
            .Field("pivot", &RectTransform::Pivot)
            .Field("anchoredPosition", &RectTransform::AnchoredPosition)
            .Field("sizeDelta", &RectTransform::SizeDelta)
            .Property("offsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin)
            .Property("offsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax);
    }

    /// Lower-left corner relative to the lower-left anchor.
    Vec2 OffsetMin() const { return AnchoredPosition - SizeDelta * Pivot; }
    /// Upper-right corner relative to the upper-right anchor.
    Vec2 OffsetMax() const { return AnchoredPosition + SizeDelta * (Vec2(1) - Pivot); }
    /// Moves the lower-left corner, keeping the upper-right one.
    void SetOffsetMin(Vec2 offset);
    void SetOffsetMax(Vec2 offset);

    /// This object's rectangle in its canvas; a canvas's own object covers the whole canvas.
    UiRect Rect() const;
    /// Where its pivot is in canvas units, and moving it there (the anchors stay).
    Vec2 CanvasPosition() const;
    void SetCanvasPosition(Vec2 point) { AnchoredPosition += point - CanvasPosition(); }
    /// The same size as `rect` takes in the parent's rectangle, placed by the pivot (layout groups).
    void PlaceIn(const UiRect& parentRect, const UiRect& rect);
    /// Sets the size along one axis (0: width, 1: height), keeping the anchors.
    void SetSize(int axis, float size, const UiRect& parentRect);
};

/// The rectangle of `object` in its canvas: its own, or its nearest ancestor's when it has none.
UiRect RectOf(const SceneObject& object);
/// The rectangle that `object`'s children are laid out in.
UiRect ParentRectOf(const SceneObject& object);

}  // namespace sl
