#pragma once
/// Plays named clips on its object without a state machine: play one, cross-fade between them,
/// read and set each one's time and speed (negative plays backwards).

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/pose.h"
#include "platform/animation/update_mode.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

/// What a clip does at its ends. Default takes the clip's own (loop or once).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

template <>
struct EnumNames<WrapMode> {
    static constexpr std::pair<std::string_view, WrapMode> kNames[] = {
        {"Default", WrapMode::Default},
        {"Once", WrapMode::Once},
        {"Loop", WrapMode::Loop},
        {"PingPong", WrapMode::PingPong},
        {"ClampForever", WrapMode::ClampForever},
    };
};

/// One named clip of an `Animation` and how it plays.
class AnimationState {
public:
    const std::string& Name() const { return name_; }
    const ClipRef& Clip() const { return clip_; }
    /// Seconds, not wrapped: a looping clip's time keeps growing.
    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float NormalizedTime() const { return Length() > 0 ? time_ / Length() : 0; }
    void SetNormalizedTime(float t) { time_ = t * Length(); }
    float Length() const { return clip_ ? clip_->length : 0; }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    float Weight() const { return weight_; }
    void SetWeight(float weight) { weight_ = weight; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    WrapMode Wrap() const { return wrap_; }
    void SetWrap(WrapMode wrap) { wrap_ = wrap; }

private:
    friend class Animation;
    WrapMode Effective() const;

    std::string name_;
    ClipRef clip_;
    float time_ = 0;
    float speed_ = 1;
    float weight_ = 0;
    bool enabled_ = false;
    int layer_ = 0;
    WrapMode wrap_ = WrapMode::Default;
    // A cross-fade moves the weight to `fadeTarget_` at `fadeRate_` per second.
    float fadeTarget_ = 0;
    float fadeRate_ = 0;
};

class Animation final : public Component {
public:
    static constexpr float kDefaultFade = 0.3f;

    /// Names of the content clips this animation holds.
    std::vector<std::string> Clips;
    /// The clip `Play()` plays; the first of `Clips` when empty.
    std::string Clip;
    bool PlayAutomatically = true;
    /// Applied to every clip whose state sets no wrap of its own.
    WrapMode Wrap = WrapMode::Default;
    AnimationUpdateMode UpdateMode = AnimationUpdateMode::Normal;

    static void Describe(TypeInfo<Animation>& type);

    /// Adds (or replaces) a clip under `name`.
    void AddClip(ClipRef clip, std::string name);
    /// The state of that name; none when the animation holds no such clip.
    AnimationState* State(std::string_view name);
    const std::vector<AnimationState>& States() const { return states_; }
    int ClipCount() const { return int(states_.size()); }

    /// Plays the default clip; false when there is none.
    bool Play();
    /// Plays the clip at full weight and stops the others of its layer. A clip already playing
    /// keeps its time. False when the animation holds no such clip.
    bool Play(std::string_view name);
    /// Fades the clip in over `seconds` and the others of its layer out, stopping them once out.
    void CrossFade(std::string_view name, float seconds = kDefaultFade);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;

    /// Advances every playing clip by `deltaTime` and writes the pose; the animation system calls it.
    void Update(float deltaTime);

private:
    void OnWake() override;
    void OnEnable() override;
    void PlayOperation(std::string name) { Play(name); }
    void CrossFadeOperation(std::string name) { CrossFade(name); }
    void StopOperation() { Stop(); }
    void Advance(AnimationState& s, float deltaTime);
    void WritePose();

    std::vector<AnimationState> states_;
    PoseBinding pose_;
    bool bound_ = false;
};

}  // namespace sl
