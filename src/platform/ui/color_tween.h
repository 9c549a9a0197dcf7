#pragma once
/// Moves a graphic's colour from one colour to another over a time, once, in a loop or back and
/// forth.

#include "platform/math/color.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_event.h"

namespace sl {

enum class TweenLoop { Once, Loop, PingPong };

template <>
struct EnumNames<TweenLoop> {
    static constexpr std::pair<std::string_view, TweenLoop> kNames[] = {
        {"Once", TweenLoop::Once}, {"Loop", TweenLoop::Loop}, {"PingPong", TweenLoop::PingPong}};
};

class ColorTween final : public Component {
public:
    /// The graphic coloured; the one on this object when unset.
    Ref<Graphic> Target;
    Color From = Color::White();
    Color To = Color::White();
    /// Seconds from one colour to the other.
    float Duration = 1;
    /// Seconds before the colour starts to move.
    float Delay = 0;
    TweenLoop LoopMode = TweenLoop::Once;
    bool PlayOnEnable = false;
    /// Goes on while time is stopped.
    bool IgnoreTimeScale = false;
    /// Tweens red, green and blue only: the graphic's alpha, whatever it is at each step, stays.
    bool KeepAlpha = false;
    /// Raised when a tween that plays once arrives.
    UiEvent<> OnFinished;

    static void Describe(TypeInfo<ColorTween>& type) {
        type.Field("target", &ColorTween::Target)
            .Field("from", &ColorTween::From)
            .Field("to", &ColorTween::To)
            .Field("duration", &ColorTween::Duration)
            .Field("delay", &ColorTween::Delay)
            .Field("loop", &ColorTween::LoopMode)
            .Field("playOnEnable", &ColorTween::PlayOnEnable)
            .Field("ignoreTimeScale", &ColorTween::IgnoreTimeScale)
            .Field("onFinished", &ColorTween::OnFinished)
            .Operation("Play", &ColorTween::Play)
            .Operation("Stop", &ColorTween::Stop);
    }

    /// From `From`, after the delay.
    void Play();
    /// From the target's colour now to `to` over `duration` seconds, with no delay.
    void PlayTo(const Color& to, float duration);
    /// Leaves the colour where it is.
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }

private:
    void OnEnable() override;
    void OnStep() override;
    Graphic* Coloured() const;

    bool playing_ = false;
    double elapsed_ = 0;
};

}  // namespace sl
