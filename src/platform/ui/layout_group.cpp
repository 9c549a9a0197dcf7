/*
 * Arranges a group's children in one routine for rows and columns, with Axis choosing which
 * component of each vector is the main one. It first gathers each child's minimum, preferred and
 * flexible sizes, then fits them to the room inside the padding, and last places the children one
 * after another. Each child gets a slot along the main axis, and its actual size may differ from
 * that slot when the group does not control it.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>

#include "platform/math/scalar.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace sl {
namespace {

struct Item {
    RectTransform* rect = nullptr;
    Vec2 min{0};
    Vec2 preferred{0};
    Vec2 flexible{0};
    Vec2 current{0};
};

/// What a child asks for along `axis` when the group sets its size: its layout element's
/// preferred size, else what its text needs, else nothing.
float PreferredOf(const SceneObject& child, const LayoutElement* element, int axis) {
    if (element) {
        float asked = axis == 0 ? element->PreferredWidth : element->PreferredHeight;
        // Zero is a real request; only a negative value falls through to the text's size.
        if (asked >= 0) return asked;
    }
    const Text* text = child.GetComponent<Text>();
    return text && text->Enabled() ? text->PreferredSize()[axis] : 0;
}

}  // namespace

void LayoutGroup::Arrange() {
    const int main = Axis(), cross = 1 - main;
    UiRect rect = RectOf(Object());
    const bool control[2] = {ChildControlWidth, ChildControlHeight};
    const bool expand[2] = {ChildForceExpandWidth, ChildForceExpandHeight};
    std::vector<Item> items;
    for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
        SceneObject& child = Object().Child(i);
        auto* childRect = child.GetComponent<RectTransform>();
        if (!child.ActiveSelf() || !child.IsAlive() || !childRect) continue;
        const LayoutElement* element = child.GetComponent<LayoutElement>();
        if (element && element->Enabled() && element->IgnoreLayout) continue;
        // A disabled element counts as absent, so its sizes and its ignore flag have no effect.
        if (element && !element->Enabled()) element = nullptr;
        Vec2 size = childRect->Rect().Size();
        // Preferred starts as the current size and stays so on an axis the group does not control.
        Item item{childRect, Vec2(0), size, Vec2(0), size};
        if (element) {
            // Unset values are negative and become 0 here.
            item.min = {std::max(0.0f, element->MinWidth), std::max(0.0f, element->MinHeight)};
            item.flexible = {std::max(0.0f, element->FlexibleWidth), std::max(0.0f, element->FlexibleHeight)};
        }
        for (int axis = 0; axis < 2; ++axis) {
            // A size the group sets must not feed back into what the child asks for next time.
            if (control[axis])
                item.preferred[axis] = std::max(item.min[axis], PreferredOf(child, element, axis));
            // Forced expansion gives a child a share of at least 1; one that asks for 3 keeps 3.
            if (expand[axis]) item.flexible[axis] = std::max(item.flexible[axis], 1.0f);
        }
        items.push_back(item);
    }
    if (items.empty()) return;

    const Vec2 padMin{Pad.left, Pad.bottom}, padMax{Pad.right, Pad.top};
    const Vec2 inner = rect.Size() - padMin - padMax;
    // Column: 0 left, 0.5 centre, 1 right. Row: 0 top, 0.5 middle, 1 bottom.
    const int column = int(ChildAlignment) % 3, row = int(ChildAlignment) / 3;
    const float alignX = float(column) * 0.5f;
    const float alignY = float(row) * 0.5f;
    const float alignMain = main == 0 ? alignX : alignY;

    // Spacing lies only between children, hence one less than their count; the return for an empty
    // list above keeps that subtraction from wrapping.
    float totalMin = Spacing * float(items.size() - 1), totalPreferred = totalMin, totalFlexible = 0;
    for (const Item& item : items) {
        totalMin += item.min[main];
        totalPreferred += item.preferred[main];
        totalFlexible += item.flexible[main];
    }
    float spare = inner[main] - totalPreferred;
    // Short of room, controlled sizes shrink from preferred towards minimum together.
    float shrink = spare < 0 && totalPreferred > totalMin
                       ? std::clamp((inner[main] - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f)
                       : 1.0f;
    std::vector<float> slots, sizes;
    float used = Spacing * float(items.size() - 1);
    for (const Item& item : items) {
        // With 100 of room, a preferred total of 140 and a minimum total of 60, shrink is 40 / 80
        // = 0.5, so a child with minimum 20 and preferred 60 gets 40.
        float slot = spare < 0 ? Lerp(item.min[main], item.preferred[main], shrink) : item.preferred[main];
        // Spare room is shared by flexible weight: 60 over weights 1 and 2 adds 20 and 40.
        if (spare > 0 && totalFlexible > 0) slot += spare * item.flexible[main] / totalFlexible;
        // An uncontrolled child keeps its size, but its slot still grows or shrinks and so spaces
        // the children out.
        float size = control[main] ? slot : item.current[main];
        slots.push_back(slot);
        sizes.push_back(size);
        used += slot;
    }
    // Room is left over only when no child took it as flexible. When the children overflow, the
    // lead is 0 and they start at the padding's edge.
    float lead = std::max(0.0f, inner[main] - used) * alignMain;

    float cursor = lead;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        Vec2 size;
        size[main] = sizes[i];
        if (control[cross])
            size[cross] = expand[cross] ? inner[cross] : std::min(item.preferred[cross], inner[cross]);
        else
            size[cross] = item.current[cross];
        // A child smaller than its slot is aligned inside it: size 30 in a slot of 50, centred,
        // starts 10 in.
        float within = cursor + (slots[i] - sizes[i]) * alignMain;
        Vec2 min;
        if (main == 0) {
            min.x = rect.x + padMin.x + within;
            // Y grows upwards while alignY runs from the top, hence the reversal: with 100 of
            // room, a height of 20 and alignY 0, the child's bottom is at 80.
            min.y = rect.y + padMin.y + (inner.y - size.y) * (1 - alignY);
        } else {
            // The cursor runs down from the top edge, and taking off the height gives the child's
            // bottom edge.
            min.y = rect.y + rect.height - padMax.y - within - size.y;
            min.x = rect.x + padMin.x + (inner.x - size.x) * alignX;
        }
        item.rect->PlaceIn(rect, {min.x, min.y, size.x, size.y});
        // Steps by the slot and not the size, so the next child starts after all the room reserved
        // for this one.
        cursor += slots[i] + Spacing;
    }
}

}  // namespace sl
