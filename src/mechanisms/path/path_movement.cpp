/*
 * Walks an object along the offsets in Path, measured from an origin taken on enabling. CatchUp
 * lets Step run at most once a frame; Step checks what holds the mover, moves toward Goal, and on
 * arrival starts that point's delay and has Advance choose the next one. The place in the walk is
 * kept in currentPoint_ and copied to currentIndex_, with direction_ as 1 or -1. RestartSequence
 * begins a new walk and raises sequenceGeneration_, by which a running Advance notices the
 * restart.
 */
#include "mechanisms/path/path_movement.h"

#include <algorithm>

#include "core/game_manager.h"
#include "mechanisms/boat/boat_chapter2.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/math/rotation.h"
#include "platform/math/vector_ops.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

void PathMovement::Describe(TypeInfo<PathMovement>& type) {
    using M = PathMovement;
    type.Property("Index", &M::Index, &M::SetIndex)
        .Field("TargetObject", &M::TargetObject)
        .Field("LoopPath", &M::LoopPath)
        .Field("Path", &M::Path)
        .Field("InitialMovementDirection", &M::InitialMovementDirection)
        .Field("Speed", &M::Speed)
        .Field("MovementType", &M::MovementType)
        .Field("OnlyMovesWhenPlayerIsColliding", &M::OnlyMovesWhenPlayerIsColliding)
        .Field("OnlyMovesWhenPlayerIsStandOn", &M::OnlyMovesWhenPlayerIsStandOn)
        .Field("Delays", &M::Delays)
        .Field("MinDistanceToGoal", &M::MinDistanceToGoal)
        .Field("CheckAxis", &M::CheckAxis)
        .Field("_OriginalTransformPosition", &M::originalTransformPosition_)
        .Field("_OriginalTransformPositionSet", &M::originalTransformPositionSet_)
        .Field("OneShot", &M::OneShot)
        .Field("DisableWhenFinished", &M::DisableWhenFinished)
        .Field("DeactivateWhenFinished", &M::DeactivateWhenFinished)
        .Field("RestoreOrgWhenDisabled", &M::RestoreOrgWhenDisabled)
        .Field("DynamicOriginal", &M::DynamicOriginal)
        .Field("triggersWhenFinished", &M::triggersWhenFinished)
        .Field("PlayerMoveSfx", &M::PlayerMoveSfx)
        .Field("AlignWithPath", &M::AlignWithPath)
        .Field("StopWhenCamOrbit", &M::StopWhenCamOrbit)
        .Field("LockPlayer", &M::LockPlayer)
        .Field("RepeatableOneShot", &M::RepeatableOneShot)
        .Field("IsControlled", &M::IsControlled)
        .Field("InitialDelay", &M::InitialDelay)
        .Property("ActiveInRuntime", &M::ActiveInRuntime, &M::SetActiveInRuntime)
        .Property("Stop", &M::Stop, &M::SetStop)
        .Property("Pause", &M::Pause, &M::SetPause)
        .Operation("ChangeDirection", &M::ChangeDirection)
        .Operation("MoveAlongThePath", &M::MoveAlongThePath)
        .Operation("DoLockPlayer", &M::DoLockPlayer)
        .Operation("FXPlayMove", &M::FXPlayMove)
        .Operation("FXStopMove", &M::FXStopMove)
        .Operation("FXPlayMoveSound", &M::FXPlayMoveSound)
        .Operation("FXStopMoveSound", &M::FXStopMoveSound);
}

// With TargetObject set, that object is moved and measured throughout, and the mover's own
// transform stays where it is.
Transform& PathMovement::Tm() const {
    if (SceneObject* target = TargetObject.Get()) return target->GetTransform();
    return GetTransform();
}

// Needs at least one point, as the clamp has no valid range otherwise; the callers here leave
// early on an empty path.
Vec3 PathMovement::Goal() const {
    const auto i = static_cast<std::size_t>(std::clamp(currentIndex_, 0, static_cast<int>(Path.size()) - 1));
    return originalTransformPosition_ + Path[i];
}

int PathMovement::InitialDirection() const {
    return InitialMovementDirection == MovementDirection::Descending ? -1 : 1;
}

PathMovement::PointSequencer PathMovement::GetPathEnumerator() {
    return PointSequencer{};
}

void PathMovement::RestartSequence() {
    currentPoint_ = GetPathEnumerator();
    ++sequenceGeneration_;
    // The first Advance of a fresh sequence only settles on point 0, so the index is valid at
    // once.
    Advance();
}

// Moves on to the next point by one of three rules: one-shot, loop, or back and forth. A
// single-point path stays on its point.
bool PathMovement::Advance() {
    if (!currentPoint_ || Path.empty()) return false;
    PointSequencer& sequence = *currentPoint_;
    if (!sequence.started) {
        sequence.started = true;
        sequence.k = 0;
        currentIndex_ = 0;
        return true;
    }
    const int count = static_cast<int>(Path.size());
    int k = sequence.k;
    if (count > 1) {
        if (OneShot) {
            k += direction_;
            // With 4 points, stepping up from 3 gives 4, which is clamped back to 3 and ends the
            // walk.
            if (k > count - 1 || k < 0) {
                k = std::clamp(k, 0, count - 1);
                activeInRuntime_ = false;
                // Step computes velocity from initialPosition_, so moving that to the present
                // place makes the finishing frame report no motion.
                initialPosition_ = Tm().Position();
            }
            sequence.k = k;
            if (!activeInRuntime_) {
                // If finishing restarts the walk, returning early keeps the restart's point 0;
                // going on would write the old end index over it.
                const unsigned generation = sequenceGeneration_;
                Finish();
                // Finishing may have disabled the mover, which starts a new walk of its own.
                if (generation != sequenceGeneration_) return true;
            }
        } else if (LoopPath) {
            // Three points run 0, 1, 2, 0 upward and 0, 2, 1, 0 downward.
            k += direction_;
            if (k < 0) k = count - 1;
            if (k > count - 1) k = 0;
        } else {
            // The turn comes before the step, so three points run 0, 1, 2, 1, 0. At either end
            // this choice overrides whatever direction was set.
            if (k <= 0) {
                direction_ = 1;
            } else if (k >= count - 1) {
                direction_ = -1;
            }
            k += direction_;
        }
    }
    sequence.k = k;
    currentIndex_ = k;
    return true;
}

// Disabling comes first and resets the walk, then triggers and callback run and the player is let
// go. Deactivating the object comes last because it may switch off this very component.
void PathMovement::Finish() {
    if (DisableWhenFinished) {
        SetEnabled(false);
        // OnDisable may have put the object back at its first point; reading the position again
        // keeps that jump out of the velocity.
        initialPosition_ = Tm().Position();
    }
    if (GameManager* game = GameManager::Instance()) {
        for (const Ref<SceneObject>& element : triggersWhenFinished) game->StartTrigger(element);
    }
    if (DoneAction) DoneAction();
    DoLockPlayer(false);
    if (DeactivateWhenFinished) Tm().Object().SetActive(false);
}

void PathMovement::Init() {
    // Called from both OnEnable and OnStart, and the second call does nothing. OnDisable leaves a
    // sequence in place, so a mover enabled again walks on from where it stands instead of jumping
    // to the first point.
    if (currentPoint_ || Path.empty()) return;
    direction_ = InitialDirection();
    RestartSequence();
    Tm().SetPosition(originalTransformPosition_ + Path[0]);
    if (!boatChapter2_) boatChapter2_ = Tm().Object().GetComponent<BoatChapter2>();
}

void PathMovement::OnEnable() {
    if (Path.empty()) return;
    waiting_ = InitialDelay;
    WatchOrbit(true);
    if (InitialDelay != 0) {
        // Held for now; the origin is taken again where the object stands when the delay ends.
        originalTransformPositionSet_ = false;
        originalTransformPosition_ = Tm().Position();
    } else if (!originalTransformPositionSet_ || DynamicOriginal) {
        // Taken once unless DynamicOriginal is set, or the path would drift: with an end offset of
        // 10, enabling again at 6 would move the end from 10 to 16.
        originalTransformPosition_ = Tm().Position();
        originalTransformPositionSet_ = true;
    }
    Init();
    DoLockPlayer(true);
}

void PathMovement::OnDisable() {
    // A move sound left on would play on after the mover is gone.
    FXStopMoveSound();
    if (Path.empty()) return;
    currentSpeed_ = Vec3(0);
    waiting_ = InitialDelay;
    stop_ = false;
    // Set again so that a finished one-shot mover can run at its next enabling.
    activeInRuntime_ = true;
    if (RestoreOrgWhenDisabled) Tm().SetPosition(originalTransformPosition_ + Path[0]);
    direction_ = InitialDirection();
    WatchOrbit(false);
    RestartSequence();
}

void PathMovement::OnStart() {
    fxMoving_ = Object().FindChild(kFxMovingChild);
    Init();
}

bool PathMovement::HeldThisFrame() const {
    const TouchOrbit* orbit = orbit_.Get();
    // The orbit is asked directly as well as through stop_, since a mover enabled during a
    // rotation missed the event that announced its start.
    return pause_ || (orbit && orbit->InRotation() && StopWhenCamOrbit) || stop_ || Path.empty() ||
           (OnlyMovesWhenPlayerIsColliding && !collidingWithPlayer_) ||
           (OnlyMovesWhenPlayerIsStandOn && !playerIsOn_);
}

void PathMovement::OnStep() {
    CatchUp();
}

void PathMovement::CatchUp() {
    // An earlier call in the same frame does the step ahead of time, and OnStep then finds the
    // frame already taken.
    if (!IsActiveAndEnabled() || steppedFrame_ == Time::FrameCount()) return;
    steppedFrame_ = Time::FrameCount();
    Step();
}

void PathMovement::Step() {
    if (const GameManager* game = GameManager::Instance(); game && game->Paused()) {
        // Each hold clears the velocity, or whatever rides on the mover would go on being pushed
        // while it stands still.
        currentSpeed_ = Vec3(0);
        return;
    }
    if (!activeInRuntime_) return;
    if (HeldThisFrame()) {
        currentSpeed_ = Vec3(0);
        return;
    }
    // Reached only when nothing holds the mover, so a hold also stops the delay. A delay of 0.5
    // with frames of 0.2 leaves 0.3, 0.1 and -0.1, and the third frame moves.
    waiting_ -= Time::DeltaTime();
    if (waiting_ > 0) {
        currentSpeed_ = Vec3(0);
        return;
    }
    if (InitialDelay > 0 && !originalTransformPositionSet_) {
        originalTransformPosition_ = Tm().Position();
        originalTransformPositionSet_ = true;
    }
    initialPosition_ = Tm().Position();
    MoveAlongThePath();
    ArriveIfClose();
    finalPosition_ = Tm().Position();
    // With time nearly stopped, the scaled frame time would be too small to divide by, so real
    // time is used.
    const float dt = Time::DeltaTime() < kMinFrameTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    currentSpeed_ = dt > 0 ? (finalPosition_ - initialPosition_) / dt : Vec3(0);
}

void PathMovement::ArriveIfClose() {
    if (Path.empty()) return;
    const Vec3 d = (Tm().Position() - Goal()) * CheckAxis;
    // The test is strict, so MinDistanceToGoal must be above 0. Axes masked by CheckAxis do not
    // count: (1, 0, 1) ignores the height.
    if (glm::dot(d, d) >= MinDistanceToGoal * MinDistanceToGoal) return;
    // Delays may be shorter than Path; points beyond its end add no wait.
    if (currentIndex_ >= 0 && currentIndex_ < static_cast<int>(Delays.size()))
        waiting_ = Delays[static_cast<std::size_t>(currentIndex_)];
    BoatChapter2* boat = boatChapter2_.Get();
    if (boat && (currentIndex_ == 0 || currentIndex_ == static_cast<int>(Path.size()) - 1))
        boat->RestAtPathEnd();
    // Comes last because it changes currentIndex_, which the delay and the boat test still need
    // for the point just reached.
    Advance();
}

void PathMovement::MoveAlongThePath() {
    if (Path.empty()) return;
    Transform& tm = Tm();
    const Vec3 p = tm.Position();
    // Masked axes keep the coordinate the object has.
    const Vec3 goal = Goal() * CheckAxis + p * (Vec3(1) - CheckAxis);
    const float dt = Time::DeltaTime();
    Vec3 next = p;
    if (MovementType == PossibleMovementType::ConstantSpeed) {
        next = MoveTowards(p, goal, Speed * dt);
    } else if (MovementType == PossibleMovementType::EaseOut) {
        // Covers a share of what remains: speed 2 and a frame of 0.1 take 20 percent, so 10
        // becomes 8 and then 6.4. The clamp keeps a long frame from overshooting.
        next = p + (goal - p) * std::clamp(Speed * dt, 0.0f, 1.0f);
    }
    if (AlignWithPath) tm.SetRotation(LookRotation(Normalized(next - p), axis::kUp));
    tm.SetPosition(next);
    if (BoatChapter2* boat = boatChapter2_.Get()) boat->MoveAlongThePath();
}

void PathMovement::ResetPath(const std::vector<Vec3>& path) {
    originalTransformPosition_ = Tm().Position();
    originalTransformPositionSet_ = true;
    // A path of another length is ignored, yet the origin is still taken anew and the walk
    // restarts.
    if (!path.empty() && path.size() == Path.size()) Path = path;
    RestartSequence();
}

void PathMovement::ChangeDirection() {
    direction_ = -direction_;
    // Picks a new goal at once: heading up to point 2 of 4, the mover turns back toward point 1
    // without reaching 2.
    Advance();
}

void PathMovement::OnCameraRotationStarted() {
    if (StopWhenCamOrbit) stop_ = true;
}

void PathMovement::OnCameraDirChanged() {
    if (StopWhenCamOrbit) stop_ = false;
}

// Adds or removes the two orbit callbacks. orbitWatched_ keeps them from being added twice when
// enabling repeats.
void PathMovement::WatchOrbit(bool watch) {
    if (!watch) {
        if (TouchOrbit* orbit = orbit_.Get(); orbit && orbitWatched_) {
            orbit->OnRotationStarted.RemoveAll(*this);
            orbit->OnDirChanged.RemoveAll(*this);
        }
        orbitWatched_ = false;
        return;
    }
    if (!orbitLookedUp_) {
        Camera* camera = Camera::Main();
        if (!camera) return;
        // Set only once a main camera exists, so a missing camera is looked for again at the next
        // enabling.
        orbitLookedUp_ = true;
        orbit_ = camera->Object().GetComponent<TouchOrbit>();
    }
    TouchOrbit* orbit = orbit_.Get();
    if (!orbit || orbitWatched_) return;
    orbit->OnRotationStarted.Add(this, &PathMovement::OnCameraRotationStarted);
    orbit->OnDirChanged.Add(this, &PathMovement::OnCameraDirChanged);
    orbitWatched_ = true;
}

}  // namespace sl
