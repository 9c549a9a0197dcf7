/*
 * Moves a camera until it frames a target. Enabling finds the camera and target, switches off the
 * follow and orbit that would move the camera too, and works out one goal position. It then takes
 * one of three ways there: a jump for a negative smoothTime, a smoothed move when the curve has
 * two keys or more, or a linear move whose factor a routine advances. The goal is not worked out
 * again while the move runs, so a target that walks on is not tracked. Disabling resets the clock
 * and the factor for the next run.
 */
#include "story/cues/focus.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/check_point.h"
#include "perspective/camera/follow_target.h"
#include "platform/math/json_text.h"
#include "platform/math/rotation.h"
#include "platform/math/scalar.h"
#include "platform/math/smoothing.h"
#include "platform/math/vector_ops.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/input_manager.h"
#include "story/cues/follow.h"
#include "story/office.h"

namespace sl {

namespace {
/// An orthographic size this close to its goal has arrived.
constexpr float kSizeArrived = 0.01f;
}  // namespace

void Focus::Describe(TypeInfo<Focus>& type) {
    type.Field("cam", &Focus::cam)
        .Field("target", &Focus::target)
        .Field("camLocation", &Focus::camLocation)
        .Field("distance", &Focus::distance)
        .Field("orthoSize", &Focus::orthoSize)
        .Field("forwardDir", &Focus::forwardDir)
        .Field("smoothTime", &Focus::smoothTime)
        .Field("threshold", &Focus::threshold)
        .Field("smoothTimeCurve", &Focus::smoothTimeCurve)
        .Field("DisableFollowTarget", &Focus::DisableFollowTarget)
        .Field("DisableOrbit", &Focus::DisableOrbit)
        .Field("RestoreWhenDisabled", &Focus::RestoreWhenDisabled)
        .Field("DisableWhenFocused", &Focus::DisableWhenFocused)
        .Field("SyncFollowTarget", &Focus::SyncFollowTarget)
        .Field("SyncCheckPoint", &Focus::SyncCheckPoint)
        .Field("Fov", &Focus::Fov);
}

// Handles both kinds of follow component, so the cue works on a camera that carries either, both
// or neither. The camera must be set before the call.
void Focus::SwitchFollow(bool on) const {
    SceneObject& camera = cam->Object();
    if (auto* follow = camera.GetComponent<Follow>()) follow->SetEnabled(on);
    if (auto* follow = camera.GetComponent<FollowTarget>()) follow->SetEnabled(on);
}

// With a distance of 0 or more the goal lies that far back from the target along forwardDir. A
// negative distance uses the direction as a mask: a target at (3, 2, 5), a camera at (0, 0, -10)
// and direction (0, 0, 1) give (3, 2, -10), so the camera slides sideways and keeps its depth. abs
// makes (0, 0, -1) give the same result.
Vec3 Focus::Goal(Vec3 cameraPosition) const {
    const Vec3 at = target->GetTransform().Position();
    if (distance < 0) {
        const Vec3 a = glm::abs(forwardDir);
        return at * (Vec3{1} - a) + cameraPosition * a;
    }
    return at - forwardDir * distance;
}

// Reads targetPosition_, so it must run after the goal is set. It writes the goal, not the
// camera's present place, so the stored value is right even if the move is cut short.
void Focus::StoreInHub() const {
    const Office* office = Office::Instance();
    const GameManager* game = GameManager::Instance();
    // Cues on other cameras must not overwrite the hub camera's stored place.
    if (!office || office->Camera.Get() != &cam->Object()) return;
    if ((game && game->DeletePlayerPrefs) || office->IsQuitGame() || office->IsShowStoryBoard()) return;
    Prefs().SetString("Target_OfficeCamera", ToJsonText(targetPosition_));
    // Stored as it stands, -1 included: the hub ignores a size of 0 or less.
    Prefs().SetFloat("Ortho_OfficeCamera", orthoSize);
}

void Focus::OnEnable() {
    jumped_ = false;
    if (!cam) cam = Camera::Main();
    if (!target) target = Engine::Current().FindWithTag("Player");
    if (!cam || !target) return;
    if (DisableFollowTarget) {
        SwitchFollow(false);
        if (SyncFollowTarget) {
            if (auto* follow = cam->Object().GetComponent<FollowTarget>()) follow->distance = distance;
        }
    }
    if (SyncCheckPoint) {
        if (LevelManager* level = LevelManager::Instance()) {
            if (CheckPoint* point = level->CurrentCheckPoint()) point->cameraDistance = distance;
        }
    }
    if (DisableOrbit) {
        if (InputManager* input = InputManager::Instance()) input->ForbidRotation = true;
    }
    Transform& camera = cam->GetTransform();
    // The direction found is written to the field itself, so a later enabling reuses it and does
    // not read the camera again.
    if (forwardDir == Vec3{0}) forwardDir = camera.Forward();
    const Vec3 fromLocator =
        camLocation ? target->GetTransform().Position() - camLocation->GetTransform().Position() : Vec3{0};
    // A locator on the target gives no direction: the step is skipped.
    locatorTurn_ = camLocation && glm::length(fromLocator) > 0;
    // The locator replaces both distance and forwardDir. With the locator at the origin and the
    // target at (0, 3, 4), distance becomes 5 and the direction (0, 0.6, 0.8), so Goal lands on
    // the locator itself.
    if (locatorTurn_) {
        distance = glm::length(fromLocator);
        forwardDir = fromLocator / distance;
        startQuaternion_ = LookRotation(camera.Forward());
        targetQuaternion_ = LookRotation(forwardDir);
    }
    // Has to come after the locator block, because Goal reads the distance and direction set
    // there.
    targetPosition_ = Goal(camera.Position());
    StoreInHub();
    // The unset value is the lowest float, so it fails the first test and leaves the lens alone.
    changeFov_ = Fov > 0 && Fov != cam->FieldOfView();
    if (changeFov_) fovOrg_ = cam->FieldOfView();
    if (smoothTime < 0) {
        Jump();
        return;
    }
    // The smoothed move reads the camera's current values each frame, so it needs neither recorded
    // start values nor the timer.
    if (Smoothed()) return;
    orthoSizeStart_ = cam->OrthographicSize();
    positionStart_ = camera.Position();
    linearLerpFactor_ = 0;
    // A timer from an earlier enabling may still run: it would drive this move too.
    StopRoutine("LinearTimer");
    Start(LinearTimer(), "LinearTimer");
}

void Focus::Jump() {
    if (cam->Orthographic() && orthoSize > 0) cam->SetOrthographicSize(orthoSize);
    cam->GetTransform().SetPosition(targetPosition_);
    if (changeFov_) cam->SetFieldOfView(Fov);
    jumped_ = true;
    if (DisableWhenFocused) SetEnabled(false);
}

// Advances the factor that StepSize and StepPosition share: with smoothTime 2, half a second in
// gives 0.25. A smoothTime of 0 skips the loop, so nothing is divided by zero and the move
// completes at once.
Routine Focus::LinearTimer() {
    for (float t = 0; t < smoothTime; t += Time::DeltaTime()) {
        linearLerpFactor_ = t / smoothTime;
        co_await NextFrame();
    }
    // Set to exactly 1 because both steps test for arrival with an exact comparison.
    linearLerpFactor_ = 1;
}

// Returns true once the size has arrived. A perspective camera or an unset size returns false, so
// that case cannot end the cue by itself.
bool Focus::StepSize() {
    if (!cam->Orthographic() || orthoSize <= 0) return false;
    if (Smoothed()) {
        float speed = 0;
        const float size = SmoothDamp(cam->OrthographicSize(), orthoSize, speed,
                                      smoothTimeCurve.Evaluate(time_), Time::DeltaTime());
        if (std::abs(size - orthoSize) > kSizeArrived) {
            cam->SetOrthographicSize(size);
            return false;
        }
        cam->SetOrthographicSize(orthoSize);
        return true;
    }
    cam->SetOrthographicSize(Lerp(orthoSizeStart_, orthoSize, linearLerpFactor_));
    return linearLerpFactor_ == 1;
}

bool Focus::StepPosition() {
    if (!target) return false;
    Transform& camera = cam->GetTransform();
    if (Smoothed()) {
        const float smooth = smoothTimeCurve.Evaluate(time_);
        const float dt = Time::SmoothDeltaTime();
        Vec3 speed{0};
        camera.SetPosition(SmoothDamp(camera.Position(), targetPosition_, speed, smooth, dt));
        if (changeFov_) {
            float fovSpeed = 0;
            cam->SetFieldOfView(SmoothDamp(cam->FieldOfView(), Fov, fovSpeed, smooth, dt));
        }
        // The threshold has to be above 0: a length is never below 0, so with 0 this branch would
        // never report arrival.
        if (glm::length(targetPosition_ - camera.Position()) >= threshold) return false;
        camera.SetPosition(targetPosition_);
        return true;
    }
    camera.SetPosition(Lerp(positionStart_, targetPosition_, linearLerpFactor_));
    if (locatorTurn_) camera.SetRotation(Slerp(startQuaternion_, targetQuaternion_, linearLerpFactor_));
    if (changeFov_) cam->SetFieldOfView(Lerp(fovOrg_, Fov, linearLerpFactor_));
    return linearLerpFactor_ == 1;
}

void Focus::OnStep() {
    // Without both nothing was set up at enable.
    if (!cam || !target) return;
    // A jump prepared no move: stepping would pull the camera back to stale start values.
    if (jumped_) return;
    // Both steps run before their results are combined; calling them inside the condition would
    // skip one whenever the other had arrived.
    const bool sized = StepSize();
    const bool focused = StepPosition();
    // Advanced after the steps, so the first frame reads the curve at 0.
    time_ += Time::DeltaTime();
    // The size alone arriving ends the cue too, even with the camera still on its way.
    if ((focused || sized) && DisableWhenFocused) SetEnabled(false);
}

void Focus::OnDisable() {
    time_ = 0;
    linearLerpFactor_ = 0;
    if (!RestoreWhenDisabled) return;
    if (DisableFollowTarget && cam) SwitchFollow(true);
    if (DisableOrbit) {
        if (InputManager* input = InputManager::Instance()) input->ForbidRotation = false;
    }
}

}  // namespace sl
