#pragma once
/// Base of everything the UI draws: a colour, and whether the pointer can hit it. Selectables tint
/// their target graphic through `SetTint` without touching its colour.

#include "platform/math/color.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_draw_list.h"

namespace sl {

class Graphic : public Component {
public:
    /// Multiplies the colour; widgets set it (state colours, a toggle's check), level data does not.
    Color Tint = Color::White();
    bool RaycastTarget = true;

    static void Describe(TypeInfo<Graphic>& type) {
        type.Property("color", &Graphic::GetColor, &Graphic::SetColor)
            .Field("raycastTarget", &Graphic::RaycastTarget);
    }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    /// The colour drawn: the colour times the tint.
    Color DrawColor() const;

    /// Adds this graphic's triangles for the frame.
    virtual void Populate(UiDrawList& list, const UiDrawContext& context) = 0;
    /// Whether a point in canvas units falls on it (its rectangle by default).
    virtual bool Hit(Vec2 canvasPoint) const;

private:
    Color color_ = Color::White();
};

/// Clips the drawing and the pointer hits of its descendants to its rectangle.
class RectMask final : public Component {};

}  // namespace sl
