#pragma once
/// Rows and columns: a layout group places its active children one after another along its axis,
/// inside its padding, with spacing between them, aligned by `ChildAlignment`. It may set the
/// children's sizes (to their preferred sizes, sharing out spare room) or only place them.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/text.h"

namespace sl {

struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    static void Describe(StructInfo<Padding>& info) {
        info.Field("left", &Padding::left)
            .Field("right", &Padding::right)
            .Field("top", &Padding::top)
            .Field("bottom", &Padding::bottom);
    }
};

/// Sizes a child asks of a layout group that sets its sizes; a negative value leaves that size to
/// what the child shows (a text's size, else nothing). A group that only places children takes
/// their rectangles' sizes.
class LayoutElement final : public Component {
public:
    bool IgnoreLayout = false;
    float MinWidth = -1;
    float MinHeight = -1;
    float PreferredWidth = -1;
    float PreferredHeight = -1;
    float FlexibleWidth = -1;
    float FlexibleHeight = -1;

    static void Describe(TypeInfo<LayoutElement>& type) {
        type.SingleOnObject()
            .Field("ignoreLayout", &LayoutElement::IgnoreLayout)
            .Field("minWidth", &LayoutElement::MinWidth)
            .Field("minHeight", &LayoutElement::MinHeight)
            .Field("preferredWidth", &LayoutElement::PreferredWidth)
            .Field("preferredHeight", &LayoutElement::PreferredHeight)
            .Field("flexibleWidth", &LayoutElement::FlexibleWidth)
            .Field("flexibleHeight", &LayoutElement::FlexibleHeight);
    }
};

class LayoutGroup : public Component {
public:
    Padding Pad;
    float Spacing = 0;
    TextAnchor ChildAlignment = TextAnchor::UpperLeft;
    bool ChildControlWidth = false;
    bool ChildControlHeight = false;
    bool ChildForceExpandWidth = true;
    bool ChildForceExpandHeight = true;

    static void Describe(TypeInfo<LayoutGroup>& type) {
        type.Field("padding", &LayoutGroup::Pad)
            .Field("spacing", &LayoutGroup::Spacing)
            .Field("childAlignment", &LayoutGroup::ChildAlignment)
            .Field("childControlWidth", &LayoutGroup::ChildControlWidth)
            .Field("childControlHeight", &LayoutGroup::ChildControlHeight)
            .Field("childForceExpandWidth", &LayoutGroup::ChildForceExpandWidth)
            .Field("childForceExpandHeight", &LayoutGroup::ChildForceExpandHeight);
    }

    /// Places the children now; the UI does it before each frame's pointer events and drawing.
    void Arrange();

    /// 0: a row (left to right), 1: a column (top to bottom).
    virtual int Axis() const = 0;
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    int Axis() const override { return 0; }
    static void Describe(TypeInfo<HorizontalLayoutGroup>& type) { type.Base<LayoutGroup>(); }
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    int Axis() const override { return 1; }
    static void Describe(TypeInfo<VerticalLayoutGroup>& type) { type.Base<LayoutGroup>(); }
};

}  // namespace sl
