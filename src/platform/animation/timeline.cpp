/*
 * Plays a sequence by keeping one clock and applying it to two kinds of track. Update moves the
 * clock, handles its ends and calls Evaluate, which switches objects on or off first and then
 * poses the animated ones. Clips are bound once, by the first Play or Evaluate, and bound_ runs
 * parallel to AnimationTracks by index. Stop settles the activation targets and rewinds the clock.
 */
#include "platform/animation/timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/scene/scene_object.h"

namespace sl {

void Timeline::Describe(TypeInfo<Timeline>& type) {
    type.Field("PlayOnAwake", &Timeline::PlayOnAwake)
        .Field("Duration", &Timeline::Duration)
        .Field("InitialTime", &Timeline::InitialTime)
        .Field("Wrap", &Timeline::Wrap)
        .Field("UpdateMode", &Timeline::UpdateMode)
        .Field("ActivationTracks", &Timeline::ActivationTracks)
        .Field("AnimationTracks", &Timeline::AnimationTracks)
        .Property("Time", &Timeline::Time, &Timeline::SetTime)
        .Property("Speed", &Timeline::Speed, &Timeline::SetSpeed)
        .Operation("Play", &Timeline::PlayOperation)
        .Operation("Pause", &Timeline::PauseOperation)
        .Operation("Stop", &Timeline::StopOperation)
        .Operation("Evaluate", &Timeline::EvaluateOperation);
}

void Timeline::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Current()) system->Track(*this);
    // Enabling a paused timeline again leaves it paused, since only the stopped state starts here.
    if (PlayOnAwake && state_ == PlayState::Stopped) Play();
}

double Timeline::Length() const {
    if (Duration > 0) return Duration;
    double end = 0;
    for (const ActivationTrack& t : ActivationTracks) end = std::max(end, double(t.End));
    for (std::size_t i = 0; i < AnimationTracks.size(); ++i) {
        const AnimationTrack& t = AnimationTracks[i];
        float duration = t.Duration;
        // A track without its own duration takes its length from the bound clip, so until Prepare
        // has run it counts as ending at its Start. With a 4 s clip, ClipIn 1 and Speed 2 it lasts
        // 1.5 s; from Start 2 it ends at 3.5.
        if (duration <= 0 && i < bound_.size() && bound_[i].clip && t.Speed != 0)
            duration = (bound_[i].clip->length - t.ClipIn) / std::abs(t.Speed);
        end = std::max(end, double(t.Start + std::max(0.0f, duration)));
    }
    return end;
}

void Timeline::SetTime(double seconds) {
    time_ = std::clamp(seconds, 0.0, std::max(0.0, Length()));
}

void Timeline::SetSpeed(float speed) {
    speed_ = std::clamp(speed, -kMaxSpeed, kMaxSpeed);
}

void Timeline::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    AnimationSystem* system = AnimationSystem::Current();
    for (const AnimationTrack& t : AnimationTracks) {
        // An entry is added even for a track without a clip, because the other methods match
        // tracks to bindings by index.
        Bound& b = bound_.emplace_back();
        b.target = t.Target;
        if (t.Clip.empty() || !system) continue;
        b.clip = system->Library().Clip(t.Clip);
        if (b.clip && t.Target) {
            b.pose.Reset(*t.Target);
            b.pose.Bind(b.clip);
        }
    }
}

void Timeline::Play() {
    // Must come before Length is asked for, which needs the bound clips to measure tracks without
    // a duration.
    Prepare();
    if (state_ == PlayState::Playing) return;
    // Resuming from pause skips this, keeping the time reached and the active flags saved when
    // play began.
    if (state_ == PlayState::Stopped) {
        time_ = std::clamp(double(InitialTime), 0.0, std::max(0.0, Length()));
        activeBefore_.clear();
        for (const ActivationTrack& t : ActivationTracks)
            activeBefore_.push_back(t.Target && t.Target->ActiveSelf());
    }
    state_ = PlayState::Playing;
    played.Invoke(*this);
}

void Timeline::Pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    paused.Invoke(*this);
}

void Timeline::Stop() {
    if (state_ == PlayState::Stopped) return;
    // Set before the targets are switched, so a Stop called from within one of those switches
    // returns at once.
    state_ = PlayState::Stopped;
    for (std::size_t i = 0; i < ActivationTracks.size(); ++i) {
        const ActivationTrack& t = ActivationTracks[i];
        SceneObject* target = t.Target.Get();
        if (!target) continue;
        switch (t.AfterStop) {
            case AfterStopMode::Active:
                target->SetActive(true);
                break;
            case AfterStopMode::Inactive:
                target->SetActive(false);
                break;
            case AfterStopMode::Revert:
                // The track list may have grown since the flags were saved; a track without a
                // saved flag is left as it is.
                if (i < activeBefore_.size()) target->SetActive(activeBefore_[i]);
                break;
            case AfterStopMode::LeaveAsIs:
                break;
        }
    }
    time_ = std::clamp(double(InitialTime), 0.0, std::max(0.0, Length()));
    stopped.Invoke(*this);
}

void Timeline::Update(float deltaTime) {
    if (state_ == PlayState::Stopped) return;
    if (state_ == PlayState::Playing) {
        const double length = Length();
        double t = time_ + double(deltaTime) * speed_;
        if (t > length || t < 0) {
            switch (Wrap) {
                case TimelineWrap::Hold:
                    t = std::clamp(t, 0.0, length);
                    break;
                case TimelineWrap::Loop:
                    // Rounding down wraps both directions: with length 4, 9 becomes 1 and -1
                    // becomes 3. A zero length would divide by zero, so it gives 0.
                    t = length > 0 ? t - std::floor(t / length) * length : 0;
                    break;
                case TimelineWrap::None:
                    // The end frame is applied before Stop, which then rewinds the time. Returning
                    // here keeps the rewound time from being evaluated over what Stop left behind.
                    time_ = std::clamp(t, 0.0, length);
                    Evaluate();
                    Stop();
                    return;
            }
        }
        time_ = t;
    }
    // Paused timelines get here too, so a time set during a pause shows at the next update.
    Evaluate();
}

void Timeline::Evaluate() {
    Prepare();
    ApplyActivation();
    ApplyAnimation();
}

void Timeline::ApplyActivation() {
    const double length = Length();
    for (const ActivationTrack& t : ActivationTracks) {
        SceneObject* target = t.Target.Get();
        if (!target) continue;
        // Held at its very end, a timeline keeps showing what its last frame shows.
        bool active = time_ >= t.Start && (time_ < t.End || (time_ >= length && t.End >= length));
        target->SetActive(active);
    }
}

void Timeline::ApplyAnimation() {
    for (std::size_t i = 0; i < AnimationTracks.size() && i < bound_.size(); ++i) {
        const AnimationTrack& t = AnimationTracks[i];
        Bound& b = bound_[i];
        // Before its start a track writes nothing, leaving the target to whatever else drives it.
        if (!b.clip || !b.target || time_ < t.Start) continue;
        double duration = t.Duration > 0 ? t.Duration
                          : t.Speed != 0 ? (b.clip->length - t.ClipIn) / std::abs(t.Speed)
                                         : 0;
        // Capping the elapsed time is what holds the last frame. With Start 2, duration 1.5,
        // ClipIn 1 and Speed 2, time 5 gives 1.5 here and clip time 4 below.
        double local = std::min(time_ - t.Start, duration);
        b.pose.BeginPose();
        b.pose.BeginLayer();
        b.pose.Add(*b.clip, b.clip->LocalTime(t.ClipIn + local * t.Speed), 1);
        b.pose.EndLayer(1);
        b.pose.Apply();
    }
}

}  // namespace sl
