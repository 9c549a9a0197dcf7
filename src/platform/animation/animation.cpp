/*
 * Plays named clips on one object by keeping a state for each clip and blending the enabled ones
 * into a single pose. Waking fills the states from the clip library, and enabling joins the
 * animation system and may start the default clip. Play, CrossFade and Stop only change states;
 * the object moves when Update next runs. Update rebinds the pose if the clips changed, advances
 * times and fades, writes the pose layer by layer, and last switches off the states that have
 * ended or faded out.
 */
#include "platform/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

/// Fades and ends within this of their goal count as there, so sums of frame times land on them.
constexpr float kReachTolerance = 1e-5f;

}  // namespace

WrapMode AnimationState::Effective() const {
    // The state's own wrap wins over the clip's loop flag. A state without a clip counts as Once.
    if (wrap_ != WrapMode::Default) return wrap_;
    return clip_ && clip_->loop ? WrapMode::Loop : WrapMode::Once;
}

void Animation::Describe(TypeInfo<Animation>& type) {
    type.Field("Clips", &Animation::Clips)
        .Field("Clip", &Animation::Clip)
        .Field("PlayAutomatically", &Animation::PlayAutomatically)
        .Field("Wrap", &Animation::Wrap)
        .Field("UpdateMode", &Animation::UpdateMode)
        .Operation("Play", &Animation::PlayOperation)
        .Operation("CrossFade", &Animation::CrossFadeOperation)
        .Operation("Stop", &Animation::StopOperation);
}

void Animation::OnWake() {
    if (Clips.empty() && Clip.empty()) return;
    AnimationSystem* system = AnimationSystem::Current();
    if (!system) {
        log::Error("{}: an animation needs the animation system", Object().Path());
        return;
    }
    std::vector<std::string> names = Clips;
    // Appended last, and only if absent, so the first of `Clips` stays the first state, which
    // Play() falls back on when `Clip` is empty.
    if (!Clip.empty() && std::find(names.begin(), names.end(), Clip) == names.end()) names.push_back(Clip);
    for (const std::string& name : names) {
        // A missing clip is logged by the library and leaves a state that plays nothing.
        AddClip(system->Library().Clip(name), name);
    }
}

void Animation::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Current()) system->Track(*this);
    // An object enabled again while a state is still enabled carries on with it and does not start
    // the default clip.
    if (PlayAutomatically && !IsPlaying()) Play();
}

void Animation::AddClip(ClipRef clip, std::string name) {
    // Makes the next Update reset the pose and bind all clips again, which a replaced clip needs
    // as much as a new one.
    bound_ = false;
    if (AnimationState* s = State(name)) {
        // Only the clip is swapped: time, weight, layer and wrap carry over.
        s->clip_ = std::move(clip);
        return;
    }
    AnimationState s;
    s.name_ = std::move(name);
    s.clip_ = std::move(clip);
    // Copied once, so a later change of `Wrap` does not reach states that already exist.
    s.wrap_ = Wrap;
    // Growing the vector may move the states, so pointers got from State() must not be kept across
    // AddClip.
    states_.push_back(std::move(s));
}

AnimationState* Animation::State(std::string_view name) {
    for (AnimationState& s : states_) {
        if (s.name_ == name) return &s;
    }
    return nullptr;
}

bool Animation::Play() {
    if (!Clip.empty()) return Play(Clip);
    return !states_.empty() && Play(states_.front().name_);
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = State(name);
    if (!target) return false;
    for (AnimationState& s : states_) {
        // Other layers play on. The states switched off here keep their time and resume from it if
        // played again, unlike after Stop, which rewinds.
        if (&s != target && s.layer_ == target->layer_) {
            s.enabled_ = false;
            s.weight_ = 0;
        }
    }
    target->enabled_ = true;
    target->weight_ = target->fadeTarget_ = 1;
    // Cancels a fade still under way, which would otherwise go on moving the weight.
    target->fadeRate_ = 0;
    return true;
}

void Animation::CrossFade(std::string_view name, float seconds) {
    AnimationState* target = State(name);
    if (!target) return;
    if (seconds <= 0) {
        Play(name);
        return;
    }
    // The rate covers the full range from 0 to 1 in `seconds`, so a partial weight arrives sooner:
    // with 0.5 s the rate is 2 per second, and a state at 0.6 is out after 0.3 s.
    const float rate = 1 / seconds;
    for (AnimationState& s : states_) {
        if (&s == target || s.layer_ != target->layer_ || !s.enabled_) continue;
        s.fadeTarget_ = 0;
        s.fadeRate_ = rate;
    }
    // A stopped clip fades in from nothing, whatever weight was left on it; one already playing
    // goes on from its present weight, so it does not jump.
    if (!target->enabled_) target->weight_ = 0;
    target->enabled_ = true;
    target->fadeTarget_ = 1;
    target->fadeRate_ = rate;
}

void Animation::Stop() {
    for (AnimationState& s : states_) Stop(s.name_);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = State(name)) {
        s->enabled_ = false;
        s->weight_ = 0;
        s->time_ = 0;
    }
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const AnimationState& s : states_) {
        if (s.name_ == name) return s.enabled_;
    }
    return false;
}

bool Animation::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled_; });
}

void Animation::Advance(AnimationState& s, float deltaTime) {
    s.time_ += deltaTime * s.speed_;
    // Looping and ping-pong times are left to grow and are folded into the clip only when the pose
    // is written.
    if (s.Effective() == WrapMode::Once || s.Effective() == WrapMode::ClampForever)
        s.time_ = std::clamp(s.time_, 0.0f, s.Length());
    if (s.fadeRate_ > 0) {
        // The absolute value lets fades progress even when time runs backwards. The min and max
        // below stop the step from overshooting the target.
        float step = s.fadeRate_ * std::abs(deltaTime);
        s.weight_ = s.weight_ < s.fadeTarget_ ? std::min(s.fadeTarget_, s.weight_ + step)
                                              : std::max(s.fadeTarget_, s.weight_ - step);
        if (std::abs(s.weight_ - s.fadeTarget_) < kReachTolerance) {
            s.weight_ = s.fadeTarget_;
            s.fadeRate_ = 0;
        }
    }
}

void Animation::Update(float deltaTime) {
    if (!bound_) {
        pose_.Reset(Object());
        for (const AnimationState& s : states_) pose_.Bind(s.clip_);
        bound_ = true;
    }
    // With nothing enabled no pose is written here.
    if (!IsPlaying()) return;
    for (AnimationState& s : states_) {
        if (s.enabled_) Advance(s, deltaTime);
    }
    WritePose();
    // Ends come after the pose, so a clip played once shows its last (or, backwards, first) frame.
    for (AnimationState& s : states_) {
        if (!s.enabled_) continue;
        // Both must be zero: a clip just starting to fade in has weight 0 too, but its target is
        // 1.
        const bool faded = s.fadeTarget_ == 0 && s.weight_ == 0;
        // The sign tells which end counts. A clip at speed 0 never ends, even when resting on its
        // last frame. Playing a Once clip backwards from time 0 ends it in the first update, so
        // its time must be set to the end beforehand.
        const float moving = s.speed_ * deltaTime;
        const bool ended =
            s.Effective() == WrapMode::Once && ((moving > 0 && s.time_ >= s.Length() - kReachTolerance) ||
                                                (moving < 0 && s.time_ <= kReachTolerance));
        if (faded || ended) {
            s.enabled_ = false;
            s.weight_ = 0;
            s.time_ = 0;
        }
    }
}

void Animation::WritePose() {
    pose_.BeginPose();
    int top = 0;
    for (const AnimationState& s : states_) top = std::max(top, s.layer_);
    for (int layer = 0; layer <= top; ++layer) {
        float total = 0;
        for (const AnimationState& s : states_) {
            if (s.enabled_ && s.layer_ == layer) total += s.weight_;
        }
        if (total <= 0) continue;
        pose_.BeginLayer();
        // Weights are scaled down when they exceed 1 but never up: two clips at 1 each count half,
        // while a lone clip at 0.4 stays at 0.4.
        const float scale = total > 1 ? 1 / total : 1;
        for (const AnimationState& s : states_) {
            if (!s.enabled_ || s.layer_ != layer || !s.clip_) continue;
            float t = s.time_;
            switch (s.Effective()) {
                case WrapMode::Loop:
                    // fmod keeps the sign of the time, hence the shift: in a 2 s clip, -0.5
                    // becomes 1.5.
                    t = std::fmod(t, s.Length()), t = t < 0 ? t + s.Length() : t;
                    break;
                case WrapMode::PingPong: {
                    // One cycle is there and back: in a 2 s clip, time 3 is 1 s into the way back
                    // and shows 2 * 2 - 3 = 1.
                    float cycle = std::fmod(std::abs(t), 2 * s.Length());
                    t = cycle > s.Length() ? 2 * s.Length() - cycle : cycle;
                    break;
                }
                default:
                    t = std::clamp(t, 0.0f, s.Length());
            }
            // For a clip of length 0 the fmod calls above give NaN, so its time is forced to 0.
            pose_.Add(*s.clip_, s.Length() > 0 ? t : 0, s.weight_ * scale);
        }
        pose_.EndLayer(1);
    }
    pose_.Apply();
}

}  // namespace sl
