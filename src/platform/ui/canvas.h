#pragma once
/// The root of a UI tree. A root canvas covers the screen; with `ScaleWithScreenSize` it scales
/// so that its reference resolution fits the screen, matching width (0), height (1) or a blend.
/// Children draw in hierarchy order, parents first; root canvases draw by `SortOrder`.

#include <cstdint>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_rect.h"

namespace sl {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr std::pair<std::string_view, CanvasScaleMode> kNames[] = {
        {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}};
};

class Canvas final : public Component {
public:
    CanvasScaleMode ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 ReferenceResolution{1920, 1080};
    /// 0 keeps the reference width, 1 the reference height; between, a geometric blend.
    float Match = 0.5f;
    /// Pixels per canvas unit under `ConstantPixelSize`.
    float ConstantScale = 1;
    int SortOrder = 0;

    static void Describe(TypeInfo<Canvas>& type) {
        type.SingleOnObject()
            .Field("scaleMode", &Canvas::ScaleMode)
            .Field("referenceResolution", &Canvas::ReferenceResolution)
            .Field("match", &Canvas::Match)
            .Field("scaleFactor", &Canvas::ConstantScale)
            .Field("sortOrder", &Canvas::SortOrder);
    }

    /// Counts canvases switching on or off, or going, so walks can keep their list of canvases
    /// until it changes.
    static std::uint64_t EnableChanges();
    /// A canvas destroyed while switched off leaves no lists holding it.
    ~Canvas() override;

    /// No canvas above it.
    bool IsRoot() const;
    /// The root canvas this one belongs to (itself when it is a root).
    const Canvas& RootCanvas() const;
    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas's own rectangle in canvas units; a root's starts at the origin.
    UiRect CanvasRect() const;
    /// Canvas units to window pixels from the bottom left.
    Vec2 ToScreen(Vec2 canvasPoint) const { return canvasPoint * ScaleFactor(); }
    Vec2 FromScreen(Vec2 screenPoint) const { return screenPoint / ScaleFactor(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Fades a subtree and switches its interaction and pointer blocking together. Groups multiply
/// down the hierarchy unless one ignores its parents.
class CanvasGroup final : public Component {
public:
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    static void Describe(TypeInfo<CanvasGroup>& type) {
        type.SingleOnObject()
            .Field("alpha", &CanvasGroup::Alpha)
            .Field("interactable", &CanvasGroup::Interactable)
            .Field("blocksRaycasts", &CanvasGroup::BlocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::IgnoreParentGroups);
    }
};

/// What the enabled groups from `object` up to its canvas say together.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& object);

/// The canvas `object` is drawn on, or nullptr.
Canvas* CanvasOf(const SceneObject& object);

}  // namespace sl
