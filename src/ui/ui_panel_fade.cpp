#include "ui/ui_panel_fade.h"

#include <algorithm>

#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"

namespace sl {

void UIPanelFade::OnWake() {
    group_ = GetComponent<CanvasGroup>();
}

CanvasGroup* UIPanelFade::Group() {
    // A panel that has never been shown has not woken yet.
    if (!group_) group_ = GetComponent<CanvasGroup>();
    return group_.Get();
}

void UIPanelFade::FadeIn() {
    CanvasGroup* group = Group();
    if (!group) return;
    Object().SetActive(true);
    time_ = 0;
    fadeIn_ = true;
    group->Alpha = 0;
}

void UIPanelFade::FadeOut() {
    CanvasGroup* group = Group();
    if (!group) return;
    fadeIn_ = false;
    time_ = fadeOutDuration;
    group->Alpha = 1;
}

void UIPanelFade::OnStep() {
    CanvasGroup* group = group_.Get();
    if (!group || time_ < 0) return;
    // The alpha comes from the clock before it moves, so a fade's last frame writes exactly 1 or 0.
    if (fadeIn_) {
        group->Alpha = fadeInDuration > 0 ? std::min(time_ / fadeInDuration, 1.0f) : 1.0f;
        if (time_ >= fadeInDuration)
            time_ = kIdle;
        else
            time_ += Time::DeltaTime();
        return;
    }
    group->Alpha = fadeOutDuration > 0 ? std::max(time_ / fadeOutDuration, 0.0f) : 0.0f;
    if (time_ <= 0) {
        time_ = kIdle;
        Object().SetActive(false);
        return;
    }
    // Held at 0 rather than stepping below it, where it would read as idle and skip the ending.
    time_ = std::max(time_ - Time::DeltaTime(), 0.0f);
}

void UIPanelFade::OnDisable() {
    time_ = kIdle;
    if (CanvasGroup* group = group_.Get()) group->Alpha = 0;
}

}  // namespace sl
