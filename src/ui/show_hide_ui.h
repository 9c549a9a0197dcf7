#pragma once
/// A tap on this object's box hides the main UI canvas (tagged "MainUICanvas") for `duration`
/// seconds of game time, unless a dialogue runs or the game is paused. Taps while the canvas is
/// hidden are ignored, since it is inactive then.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"

namespace sl {

class BoxCollider;

class ShowHideUI final : public Component {
public:
    static constexpr std::string_view kCanvasTag = "MainUICanvas";

    float duration = 5;

    static void Describe(TypeInfo<ShowHideUI>& type) { type.Field("duration", &ShowHideUI::duration); }

    /// A finger (or the mouse) went down at this window position, in pixels from the top left.
    void OnFingerDown(Vec2 windowPosition);

private:
    void OnStart() override;
    void OnStep() override;
    static Routine RestoreUI(Ref<SceneObject> canvas, float seconds);

    Ref<BoxCollider> boxCollider_;
    Ref<SceneObject> mainUICanvas_;
};

}  // namespace sl
