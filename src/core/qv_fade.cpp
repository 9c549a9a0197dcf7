/*
 * Runs fades as coroutines that write a value, wait for the next frame and go on. Progress goes
 * from 0 to 1 in increments taken from Step, and SmoothStep or Lerp turns it into an alpha or a
 * colour. FadeImage and FadeText share FadeGraphic; the sprite, canvas group and material fades
 * have loops of their own. Targets are checked again after a wait, since they may go away between
 * frames. One-way fades finish by writing the exact target, because the last step seldom lands on
 * 1.
 */
#include "core/qv_fade.h"

#include <limits>

#include "platform/math/scalar.h"
#include "platform/render/material.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace sl {

namespace {
constexpr float kClearAlpha = 0.01f;

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

/// A fade that would never finish (looping without a positive duration) is refused.
bool LoopDurationOk(float duration, const char* what) {
    if (duration > 0) return true;
    log::Warn("{}: a looping fade needs a positive duration, not {}", what, duration);
    return false;
}

/// The shared alpha fade of pictures and texts.
template <class G>
Routine FadeGraphic(Ref<G> target, float duration, Color color, bool smooth, bool loop, bool showHide) {
    if (!target) co_return;
    // Activated before the first step so that a hidden picture can be seen fading in.
    if (showHide) target->Object().SetActive(true);
    float from = target->GetColor().a;
    if (!loop) {
        // With steps of 0.3 the loop draws 0, 0.3, 0.6 and 0.9, then leaves at 1.2; the write
        // after it supplies the missing end.
        for (float t = 0; t <= 1; t += QvFade::Step(duration)) {
            if (!target) co_return;
            const float p = Clamp01(t);
            const float a = smooth ? QvFade::SmoothStep(from, color.a, p) : Lerp(from, color.a, p);
            target->SetColor(WithAlpha(color, a));
            co_await NextFrame();
        }
        if (!target) co_return;
        target->SetColor(color);
        if (showHide && color.a < kClearAlpha) target->Object().SetActive(false);
        co_return;
    }
    if (!LoopDurationOk(duration, "QvFade")) co_return;
    float to = color.a;
    for (;;) {
        for (float t = 0; t <= 1; t += QvFade::Step(duration)) {
            if (!target) co_return;
            const float p = Clamp01(t);
            target->SetColor(WithAlpha(color, smooth ? QvFade::SmoothStep(from, to, p) : Lerp(from, to, p)));
            co_await NextFrame();
        }
        if (!target) co_return;
        target->SetColor(WithAlpha(color, to));
        // The next swing starts where this one ended: a colour alpha of 0.8 gives ends of 0.8,
        // 0.2, 0.8 and so on. Only the first swing starts from the alpha the target had.
        from = to;
        to = 1 - to;
    }
}
}  // namespace

float QvFade::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve is flat at both ends: t = 0.25 becomes 0.15625, so a fade from 1 to 0 stands at
    // 0.84375 there.
    t = -2 * t * t * t + 3 * t * t;
    return to * t + from * (1 - t);
}

float QvFade::Step(float duration) {
    // Infinity ends a progress loop after its first pass. The negated test also catches NaN, and
    // returning here avoids 0 / 0 on a paused frame, whose NaN would never satisfy the canvas
    // group's progress >= 1.
    if (!(duration > 0)) return std::numeric_limits<float>::infinity();
    return Time::DeltaTime() / duration;
}

Routine QvFade::FadeImage(Ref<UiImage> image, float duration, Color color, bool linear, bool loop) {
    return FadeGraphic(image, duration, color, !linear, loop, true);
}

Routine QvFade::FadeText(Ref<Text> text, float duration, Color color, bool loop) {
    return FadeGraphic(text, duration, color, true, loop, false);
}

Routine QvFade::FadeSprite(Ref<SpriteRenderer> sprite, float duration, Color color) {
    if (!sprite) co_return;
    const float from = sprite->Materials().Material()->GetMainColor().a;
    for (float t = 0; t <= 1; t += Step(duration)) {
        if (!sprite) co_return;
        sprite->Materials().Material()->SetMainColor(WithAlpha(color, SmoothStep(from, color.a, t)));
        co_await NextFrame();
    }
    if (sprite) sprite->Materials().Material()->SetMainColor(color);
}

Routine QvFade::FadeCanvasGroup(Ref<CanvasGroup> group, float duration, float targetAlpha, bool loop) {
    if (!group) co_return;
    if (loop && !LoopDurationOk(duration, "QvFade")) co_return;
    float start = group->Alpha;
    float progress = 0;
    for (;;) {
        if (!group) co_return;
        // The end is handled at the top, on the frame after progress reached 1. A loop carries on
        // in the same pass with progress 0, so the group shows its end alpha for this frame.
        if (progress >= 1) {
            group->Alpha = targetAlpha;
            if (!loop) co_return;
            targetAlpha = 1 - targetAlpha;
            start = group->Alpha;
            progress = 0;
        }
        group->Alpha = SmoothStep(start, targetAlpha, progress);
        progress += Step(duration);
        co_await NextFrame();
    }
}

Routine QvFade::FadeColor(std::weak_ptr<Material> mat, float duration, Color colorStart, Color colorTarget,
                          float clrScaleStart, float clrScaleTarget, std::string clrProperty,
                          std::string clrScaleProperty, bool loop) {
    const bool driveScale = clrScaleStart >= 0 && clrScaleTarget >= 0 && !clrScaleProperty.empty();
    auto apply = [&](Material& m, float p) {
        const Color c = Lerp(colorStart, colorTarget, p);
        if (clrProperty.empty())
            m.SetMainColor(c);
        else
            m.SetColor(clrProperty, c);
        if (driveScale) m.SetFloat(clrScaleProperty, Lerp(clrScaleStart, clrScaleTarget, p));
    };
    if (!loop) {
        for (float t = 0; t <= 1; t += Step(duration)) {
            auto m = mat.lock();
            if (!m) co_return;
            apply(*m, Clamp01(t));
            co_await NextFrame();
        }
        if (auto m = mat.lock()) apply(*m, 1);
        co_return;
    }
    if (!LoopDurationOk(duration, "QvFade")) co_return;
    bool forward = true;
    for (;;) {
        for (float t = 0; t <= 1; t += Step(duration)) {
            auto m = mat.lock();
            if (!m) co_return;
            // The way back mirrors the progress: at t = 0.25 it applies 0.75, so the scale
            // property returns together with the colour.
            apply(*m, forward ? Clamp01(t) : 1 - Clamp01(t));
            co_await NextFrame();
        }
        auto m = mat.lock();
        if (!m) co_return;
        apply(*m, forward ? 1 : 0);
        forward = !forward;
    }
}

}  // namespace sl
