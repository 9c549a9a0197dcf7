/*
 * Adds each frame's time to an elapsed count, turns the part past the delay into a progress from 0
 * to 1 as the loop mode says, and writes the blended colour to the graphic. `PlayTo` overwrites
 * the tween's own settings before starting it, so a later `Play` repeats that tween.
 */
#include "platform/ui/color_tween.h"

#include <cmath>

#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"

namespace sl {

Graphic* ColorTween::Coloured() const {
    return Target ? Target.Get() : GetComponent<Graphic>();
}

void ColorTween::OnEnable() {
    if (PlayOnEnable) Play();
}

void ColorTween::Play() {
    playing_ = true;
    elapsed_ = 0;
    if (Delay <= 0)
        if (Graphic* g = Coloured()) g->SetColor(From);
}

void ColorTween::PlayTo(const Color& to, float duration) {
    Graphic* g = Coloured();
    From = g ? g->GetColor() : To;
    To = to;
    Duration = duration;
    Delay = 0;
    LoopMode = TweenLoop::Once;
    Play();
}

void ColorTween::OnStep() {
    if (!playing_) return;
    Graphic* g = Coloured();
    if (!g) return;
    elapsed_ += IgnoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    double t = elapsed_ - Delay;
    if (t < 0) return;
    float progress = Duration > 0 ? float(t / Duration) : 1.0f;
    bool done = false;
    switch (LoopMode) {
        case TweenLoop::Once:
            done = progress >= 1;
            progress = std::min(progress, 1.0f);
            break;
        case TweenLoop::Loop:
            progress = progress - std::floor(progress);
            break;
        case TweenLoop::PingPong: {
            // There and back takes two durations: a progress of 3.25 gives a cycle of 1.25, which
            // is 0.75 on the way back.
            float cycle = std::fmod(progress, 2.0f);
            progress = cycle <= 1 ? cycle : 2 - cycle;
            break;
        }
    }
    Color c = Lerp(From, To, progress);
    if (KeepAlpha) c.a = g->GetColor().a;
    g->SetColor(c);
    if (done) {
        // Cleared before the event, so a listener may start the tween again.
        playing_ = false;
        OnFinished.Invoke();
    }
}

}  // namespace sl
