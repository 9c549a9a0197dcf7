#pragma once
/// A mover of a target along a path. Riders read its world velocity every step; the level
/// manager numbers it and remembers which movers were running.
///
/// The points are offsets from the origin, the place the moved object stood when the mover was
/// first enabled. It walks them in a loop, back and forth, or once to an end; a one-shot mover
/// that reaches an end turns `ActiveInRuntime` off and runs its finishing actions.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"

namespace sl {

class BoatChapter2;
class QuilloController;
class SceneObject;
class SoundEmitter;
class TouchOrbit;
class Transform;
template <class T>
class TypeInfo;

enum class MovementDirection { Ascending = 0, Descending = 1 };
enum class PossibleMovementType { ConstantSpeed = 0, EaseOut = 1 };

template <>
struct EnumNames<MovementDirection> {
    static constexpr std::pair<std::string_view, MovementDirection> kNames[] = {
        {"Ascending", MovementDirection::Ascending}, {"Descending", MovementDirection::Descending}};
};
template <>
struct EnumNames<PossibleMovementType> {
    static constexpr std::pair<std::string_view, PossibleMovementType> kNames[] = {
        {"ConstantSpeed", PossibleMovementType::ConstantSpeed}, {"EaseOut", PossibleMovementType::EaseOut}};
};

class PathMovement : public Component {
public:
    /// Below this frame time the unscaled one measures the speed, so bullet time is not divided by 0.
    static constexpr float kMinFrameTime = 0.001f;
    static constexpr std::string_view kFxMovingChild = "FxMoving";
    static constexpr std::string_view kPlayerLayer = "Player";
    static constexpr std::string_view kPlayerTag = "Player";

    static void Describe(TypeInfo<PathMovement>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    /// Invoked when a one-shot path finishes.
    std::function<void()> DoneAction;
    /// The object moved; this object when unset.
    Ref<SceneObject> TargetObject;
    /// Ignored when `OneShot`; neither gives back and forth.
    bool LoopPath = true;
    /// Offsets from the origin.
    std::vector<Vec3> Path;
    MovementDirection InitialMovementDirection = MovementDirection::Ascending;
    /// Units a second, or the share of the remaining way a second under `EaseOut`.
    float Speed = 1.0f;
    PossibleMovementType MovementType = PossibleMovementType::ConstantSpeed;
    bool OnlyMovesWhenPlayerIsColliding = false;
    bool OnlyMovesWhenPlayerIsStandOn = false;
    /// Seconds of wait after reaching point i; points past the list have none.
    std::vector<float> Delays;
    float MinDistanceToGoal = 0.1f;
    /// Axes with 0 are neither moved nor tested for arrival.
    Vec3 CheckAxis{1.0f, 1.0f, 1.0f};
    bool OneShot = false;
    bool DisableWhenFinished = false;
    bool DeactivateWhenFinished = false;
    /// Disabling puts the moved object back on its first point.
    bool RestoreOrgWhenDisabled = true;
    /// Every enable takes a new origin.
    bool DynamicOriginal = false;
    std::vector<Ref<SceneObject>> triggersWhenFinished;
    /// The object whose sound emitter plays the move sound.
    Ref<SceneObject> PlayerMoveSfx;
    bool AlignWithPath = false;
    bool StopWhenCamOrbit = true;
    /// With `OneShot`: the player is locked while the path runs.
    bool LockPlayer = false;
    /// A one-shot mover left out of the saved running list.
    bool RepeatableOneShot = false;
    /// Set by the control that drives this mover; such movers are not saved.
    bool IsControlled = false;
    /// Seconds after every enable before the first step; the origin is taken when it runs out.
    float InitialDelay = 0.0f;

    /// The moved object's world velocity measured over the last step.
    Vec3 CurrentSpeed() const { return currentSpeed_; }
    /// The mover moves only while this is true.
    bool ActiveInRuntime() const { return activeInRuntime_; }
    void SetActiveInRuntime(bool active) { activeInRuntime_ = active; }
    /// Held by a camera orbit step.
    bool Stop() const { return stop_; }
    void SetStop(bool stop) { stop_ = stop; }
    /// Held by a control.
    bool Pause() const { return pause_; }
    void SetPause(bool pause) { pause_ = pause; }
    /// +1 or -1.
    int Direction() const { return direction_; }
    int CurrentIndex() const { return currentIndex_; }
    /// The moved object's transform.
    Transform& Tm() const;

    /// Runs this frame's step now unless it has run. A rider calls it before reading `CurrentSpeed`,
    /// so it moves with this frame's step whatever order the steps run in.
    void CatchUp();
    /// Takes a new origin where the object stands and restarts from point 0; `path` replaces the
    /// points only when it has as many.
    void ResetPath(const std::vector<Vec3>& path = {});
    /// Reverses and heads for the neighbouring point at once.
    virtual void ChangeDirection();
    /// One step toward the current point.
    virtual void MoveAlongThePath();
    /// Locks (or releases) the player; only for a locking one-shot mover.
    void DoLockPlayer(bool lock);
    virtual void FXPlayMove();
    virtual void FXStopMove();
    virtual void FXPlayMoveSound();
    virtual void FXStopMoveSound();
    void OnCameraRotationStarted();
    void OnCameraDirChanged();

protected:
    /// A resumable walk over the points; a restart makes a new one rather than rewinding.
    struct PointSequencer {
        int k = 0;
        bool started = false;
    };

    /// A fresh sequencer, not yet advanced.
    virtual PointSequencer GetPathEnumerator();

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnStep() override;
    void OnLateStep() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    /// Direction, sequencer at point 0, object placed on it; nothing once a sequencer exists.
    void Init();
    /// The next point of the path; false without points.
    bool Advance();
    /// What a one-shot path does at its end, run at every advance while inactive.
    void Finish();
    void RestartSequence();
    void Step();
    bool HeldThisFrame() const;
    void ArriveIfClose();
    void WatchOrbit(bool watch);
    void SeePlayer(Collider& other, bool stay);
    Vec3 Goal() const;
    int InitialDirection() const;

    int index_ = 0;
    std::int64_t steppedFrame_ = -1;
    Vec3 currentSpeed_{0.0f};
    Vec3 originalTransformPosition_{0.0f};
    bool originalTransformPositionSet_ = false;
    std::optional<PointSequencer> currentPoint_;
    unsigned sequenceGeneration_ = 0;
    int direction_ = 1;
    Vec3 initialPosition_{0.0f};
    Vec3 finalPosition_{0.0f};
    bool collidingWithPlayer_ = false;
    bool playerIsOn_ = false;
    float waiting_ = 0.0f;
    int currentIndex_ = 0;
    bool stop_ = false;
    bool activeInRuntime_ = true;
    bool pause_ = false;
    Ref<TouchOrbit> orbit_;
    bool orbitLookedUp_ = false;
    bool orbitWatched_ = false;
    Ref<SceneObject> fxMoving_;
    bool isMoveSfxPlaying_ = false;
    Ref<BoatChapter2> boatChapter2_;
    Ref<SoundEmitter> moveSfx_;
    bool moveSfxLookedUp_ = false;
    Ref<QuilloController> controller_;
};

}  // namespace sl
