#pragma once
/// A scripted sequence on a time line, as level data lays it out: objects switched on for stretches
/// of time and clips played on objects. Its time can be set, it plays at speeds from -10 to 10, and
/// it applies its current time every frame while playing, also at speed 0.

#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/pose.h"
#include "platform/animation/update_mode.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

/// What a timeline does on reaching either end of its duration.
enum class TimelineWrap { Hold, Loop, None };
/// What an activation track leaves behind when the timeline stops.
enum class AfterStopMode { LeaveAsIs, Active, Inactive, Revert };

template <>
struct EnumNames<TimelineWrap> {
    static constexpr std::pair<std::string_view, TimelineWrap> kNames[] = {
        {"Hold", TimelineWrap::Hold}, {"Loop", TimelineWrap::Loop}, {"None", TimelineWrap::None}};
};
template <>
struct EnumNames<AfterStopMode> {
    static constexpr std::pair<std::string_view, AfterStopMode> kNames[] = {
        {"LeaveAsIs", AfterStopMode::LeaveAsIs},
        {"Active", AfterStopMode::Active},
        {"Inactive", AfterStopMode::Inactive},
        {"Revert", AfterStopMode::Revert}};
};

/// `Target` is active from `Start` until `End` seconds and inactive outside.
struct ActivationTrack {
    Ref<SceneObject> Target;
    float Start = 0;
    float End = 0;
    AfterStopMode AfterStop = AfterStopMode::LeaveAsIs;

    static void Describe(StructInfo<ActivationTrack>& type) {
        type.Field("Target", &ActivationTrack::Target)
            .Field("Start", &ActivationTrack::Start)
            .Field("End", &ActivationTrack::End)
            .Field("AfterStop", &ActivationTrack::AfterStop);
    }
};

/// Plays the content clip `Clip` on `Target` from `Start` for `Duration` seconds (0: the clip's
/// length at `Speed`), beginning `ClipIn` seconds into the clip; after that it holds the last frame.
struct AnimationTrack {
    Ref<SceneObject> Target;
    std::string Clip;
    float Start = 0;
    float Duration = 0;
    float ClipIn = 0;
    float Speed = 1;

    static void Describe(StructInfo<AnimationTrack>& type) {
        type.Field("Target", &AnimationTrack::Target)
            .Field("Clip", &AnimationTrack::Clip)
            .Field("Start", &AnimationTrack::Start)
            .Field("Duration", &AnimationTrack::Duration)
            .Field("ClipIn", &AnimationTrack::ClipIn)
            .Field("Speed", &AnimationTrack::Speed);
    }
};

class Timeline final : public Component {
public:
    static constexpr float kMaxSpeed = 10;

    enum class PlayState { Stopped, Playing, Paused };

    /// Plays whenever the component is enabled while stopped.
    bool PlayOnAwake = true;
    /// Seconds; 0 takes the end of the last track.
    float Duration = 0;
    /// Where `Play` starts a stopped timeline, and where `Stop` puts it back.
    float InitialTime = 0;
    TimelineWrap Wrap = TimelineWrap::Hold;
    AnimationUpdateMode UpdateMode = AnimationUpdateMode::Normal;
    std::vector<ActivationTrack> ActivationTracks;
    std::vector<AnimationTrack> AnimationTracks;

    Event<Timeline&> played;
    Event<Timeline&> paused;
    Event<Timeline&> stopped;

    static void Describe(TypeInfo<Timeline>& type);

    double Time() const { return time_; }
    /// Moves to a time within [0, duration]; applied at the next evaluation.
    void SetTime(double seconds);
    /// Playback speed; kept within [-10, 10]. 0 holds the current frame while still applying it.
    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    PlayState State() const { return state_; }
    bool IsPlaying() const { return state_ == PlayState::Playing; }
    /// `Duration`, or the end of the last track.
    double Length() const;

    /// From `InitialTime` when stopped, else from where it stands.
    void Play();
    void Pause();
    void Resume() { Play(); }
    /// Leaves each activation track's object as it says, returns to `InitialTime`.
    void Stop();
    /// Applies the current time to every track now.
    void Evaluate();

    /// Advances by `deltaTime` seconds at the current speed and applies the time; the animation
    /// system calls it.
    void Update(float deltaTime);

private:
    struct Bound {
        ClipRef clip;
        PoseBinding pose;
        Ref<SceneObject> target;
    };

    void OnEnable() override;
    void PlayOperation() { Play(); }
    void PauseOperation() { Pause(); }
    void StopOperation() { Stop(); }
    void EvaluateOperation() { Evaluate(); }
    void Prepare();
    void ApplyActivation();
    void ApplyAnimation();

    double time_ = 0;
    float speed_ = 1;
    PlayState state_ = PlayState::Stopped;
    std::vector<Bound> bound_;
    bool prepared_ = false;
    /// The active flags the targets had when play began, for `AfterStop::Revert`.
    std::vector<bool> activeBefore_;
};

}  // namespace sl
