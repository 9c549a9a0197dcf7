#pragma once
/// The skip hint of the story screens: the text of the language's "SkipDialogue.txt", pulsing in
/// with a looping fade while it is shown.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class CanvasGroup;
class Text;

class SkipDialogue final : public Component {
public:
    /// Seconds of one fade.
    float FadeDuration = 1;
    /// Taken at wake: the first text on the object or below it.
    Ref<Text> SkipText;

    static void Describe(TypeInfo<SkipDialogue>& type);

    /// From alpha 0, looping.
    void StartFading();
    void StopFading();

protected:
    void OnWake() override;
    void OnEnable() override { StartFading(); }
    void OnDisable() override { StopFading(); }

private:
    void LoadNoticeInfo();

    Ref<CanvasGroup> canvas;
    RoutineHandle fade_;
};

}  // namespace sl
