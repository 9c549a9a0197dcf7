/*
 * Turns the camera by script in quarter steps, borrowing the orbit's own rotation. A level
 * component copies its settings into the turn component on the main camera and enables it; that
 * one saves the orbit's angle and speed, replaces them and may lock the player. UpdateDir ends the
 * turn: it restores the orbit, unlocks and aligns the player if asked, disables the component and
 * then runs the callback that fires the level's triggers. A further component changes the orbit's
 * doubleRotate flag, either from a zone or for a single step.
 */
#include "perspective/camera/camera_scripted_turns.h"

#include <cmath>

#include "core/game_manager.h"
#include "perspective/camera/player_proxy.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"

namespace sl {

float TargetAngleToward(Vec3 cameraForward, Vec3 wanted) {
    // Height is dropped first, so a camera looking down is compared by its heading alone. Neither
    // vector may be vertical, as nothing would be left to normalize.
    const Vec3 from = Normalized(Vec3{cameraForward.x, 0, cameraForward.z});
    const Vec3 to = Normalized(Vec3{wanted.x, 0, wanted.z});
    // Rounding can push the dot product slightly past 1, for which acos gives NaN; the clamp
    // prevents that.
    const float unsignedAngle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f)) * kRad2Deg;
    // Yaw +90 turns forward to +x; opposite directions count as positive.
    const float sign = glm::dot(glm::cross(from, to), axis::kUp) < 0 ? -1.0f : 1.0f;
    // Snaps to the nearest quarter turn: from +z toward +x gives 90, toward -x gives -90, and a
    // direction 50 degrees to the +x side also gives 90.
    return std::nearbyint(sign * unsignedAngle / 90.0f) * 90.0f;
}

void CameraAutoRotation::Describe(TypeInfo<CameraAutoRotation>& type) {
    type.Field("angle", &CameraAutoRotation::angle)
        .Field("cameraForward", &CameraAutoRotation::cameraForward)
        .Field("autoRotationSpeed", &CameraAutoRotation::autoRotationSpeed)
        .Field("lockPlayerWhenStart", &CameraAutoRotation::lockPlayerWhenStart)
        .Field("unlockPlayerWhenEnd", &CameraAutoRotation::unlockPlayerWhenEnd)
        .Field("onlyUnlockControllerWhenEnd", &CameraAutoRotation::onlyUnlockControllerWhenEnd)
        .Field("alignPlayerWhenDone", &CameraAutoRotation::alignPlayerWhenDone)
        .Operation("AlignPlayerWhenDone", &CameraAutoRotation::AlignPlayerWhenDone)
        .Operation("UpdateDir", &CameraAutoRotation::UpdateDir);
}

void CameraAutoRotation::OnWake() {
    SetEnabled(false);
}

void CameraAutoRotation::AlignPlayerWhenDone(bool align) {
    // Call this before enabling the turn. UpdateDir copies the saved value back once it has used
    // the override.
    alignPlayerWhenDoneSaved_ = alignPlayerWhenDone;
    alignPlayerWhenDone = align;
}

void CameraAutoRotation::OnEnable() {
    player_ = Engine::Current().FindWithTag("Player");
    TouchOrbit* orbit = GetComponent<TouchOrbit>();
    if (!player_ || !orbit) {
        SetEnabled(false);
        return;
    }
    float a = angle;
    if (a == 0) {
        const Vec3 forward = GetTransform().Forward();
        // Already facing the wanted way: the component switches off with the orbit untouched, and
        // DoneAction is not called.
        if (ApproxEqual(forward, cameraForward)) {
            SetEnabled(false);
            return;
        }
        a = TargetAngleToward(forward, cameraForward);
    }
    // Saved before the overwrite, because UpdateDir writes these two values back into the orbit.
    rotateAngleSaved_ = orbit->RotationAngle;
    rotateSpeedSaved_ = orbit->RotationDamping;
    orbit->RotationAngle = a;
    orbit->RotationDamping = autoRotationSpeed;
    orbit->AutoRotation = true;
    autoRotation_ = true;
    if (lockPlayerWhenStart) DoLock(true);
}

void CameraAutoRotation::UpdateDir() {
    // Without a turn in progress the saved values mean nothing, so the call is ignored.
    if (!autoRotation_) return;
    if (TouchOrbit* orbit = GetComponent<TouchOrbit>()) {
        orbit->RotationAngle = rotateAngleSaved_;
        orbit->RotationDamping = rotateSpeedSaved_;
        orbit->AutoRotation = false;
    }
    autoRotation_ = false;
    // Must come before SetEnabled(false), since DoLock does nothing on a disabled component and
    // the player would stay locked.
    if (unlockPlayerWhenEnd) DoLock(false);
    if (alignPlayerWhenDone && player_)
        player_->GetTransform().SetLocalEulerAngles(GetTransform().LocalEulerAngles());
    alignPlayerWhenDone = alignPlayerWhenDoneSaved_;
    // Disabled before the callback runs, so a turn that the callback starts is not switched off
    // again here.
    SetEnabled(false);
    if (DoneAction) {
        // The slot may be replaced by what the callback starts.
        auto done = DoneAction;
        done();
    }
}

void CameraAutoRotation::DoLock(bool lock) {
    if (!Enabled() || !player_) return;
    InputManager* input = InputManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (lock) {
        if (input) input->ForbidInput = input->ForbidRotation = true;
        if (gm) gm->FreezeCharacter();
    } else if (!onlyUnlockControllerWhenEnd) {
        if (input) input->ForbidInput = input->ForbidRotation = false;
        if (gm) gm->CanMove = true;
    }
    if (QuilloController* controller = player_->GetComponent<QuilloController>())
        controller->SetEnabled(!lock);
}

void CameraRotateTo::Describe(TypeInfo<CameraRotateTo>& type) {
    type.Field("angle", &CameraRotateTo::angle)
        .Field("cameraForward", &CameraRotateTo::cameraForward)
        .Field("lockPlayerWhenStart", &CameraRotateTo::lockPlayerWhenStart)
        .Field("unlockPlayerWhenEnd", &CameraRotateTo::unlockPlayerWhenEnd)
        .Field("onlyUnlockControllerWhenEnd", &CameraRotateTo::onlyUnlockControllerWhenEnd)
        .Field("rotationSpeed", &CameraRotateTo::rotationSpeed)
        .Field("DisableWhenAwake", &CameraRotateTo::DisableWhenAwake)
        .Field("AlignPlayerWhenDone", &CameraRotateTo::AlignPlayerWhenDone)
        .Field("triggersWhenDone", &CameraRotateTo::triggersWhenDone)
        .Field("OnlyActivateGO", &CameraRotateTo::OnlyActivateGO)
        .Operation("DoneAction", &CameraRotateTo::DoneAction);
}

void CameraRotateTo::OnWake() {
    if (DisableWhenAwake) SetEnabled(false);
}

void CameraRotateTo::OnEnable() {
    Camera* main = Camera::Main();
    if (!main) return;
    // CameraAutoRotation would switch itself off here without calling its DoneAction, so the
    // triggers are fired directly.
    if (angle == 0 && ApproxEqual(main->GetTransform().Forward(), cameraForward)) {
        DoneAction();
        return;
    }
    if (CameraAutoRotation* turn = main->GetComponent<CameraAutoRotation>()) {
        turn->angle = angle;
        turn->cameraForward = cameraForward;
        turn->autoRotationSpeed = rotationSpeed;
        turn->lockPlayerWhenStart = lockPlayerWhenStart;
        turn->unlockPlayerWhenEnd = unlockPlayerWhenEnd;
        turn->onlyUnlockControllerWhenEnd = onlyUnlockControllerWhenEnd;
        turn->AlignPlayerWhenDone(AlignPlayerWhenDone);
        // The callback holds a Ref and checks it when the turn ends, as this component may be gone
        // by then.
        Ref<CameraRotateTo> self = this;
        turn->DoneAction = [self] {
            if (CameraRotateTo* live = self.Get()) live->DoneAction();
        };
        turn->SetEnabled(true);
    }
    // Switched off as soon as the turn is handed over, so enabling it later can start another. The
    // callback still works, as it calls the method directly.
    SetEnabled(false);
}

void CameraRotateTo::DoneAction() {
    GameManager* gm = GameManager::Instance();
    for (const Ref<SceneObject>& trigger : triggersWhenDone) {
        if (!trigger) continue;
        if (OnlyActivateGO) {
            trigger->SetActive(true);
        } else if (gm) {
            gm->StartTrigger(trigger);
        }
    }
}

void CameraDoubleRotate::Describe(TypeInfo<CameraDoubleRotate>& type) {
    type.Field("allowDoubleRotate", &CameraDoubleRotate::allowDoubleRotate)
        .Field("ActivateOnEnable", &CameraDoubleRotate::ActivateOnEnable);
}

void CameraDoubleRotate::OnEnable() {
    if (!ActivateOnEnable) return;
    Camera* main = Camera::Main();
    TouchOrbit* orbit = main ? main->GetComponent<TouchOrbit>() : nullptr;
    if (!orbit) return;
    orbit->doubleRotate = allowDoubleRotate;
    Ref<TouchOrbit> orbitRef = orbit;
    // The step ends with the opposite of allowDoubleRotate, not with the value the orbit had
    // before: true now means false after the next direction change.
    const bool after = !allowDoubleRotate;
    // The handler needs its own id to remove itself, but the id exists only once Add has returned.
    // Both share this number, which is filled in right after.
    auto id = std::make_shared<std::uint32_t>(0);
    *id = orbit->OnDirChanged.Add(*this, [orbitRef, after, id] {
        if (TouchOrbit* live = orbitRef.Get()) {
            live->doubleRotate = after;
            live->OnDirChanged.Remove(*id);
        }
    });
}

void CameraDoubleRotate::OnProxyContact(Collider& other) {
    // A component that acts on enable ignores contacts, so the two modes never mix.
    if (ActivateOnEnable || !ProxyCharacter(other)) return;
    Camera* main = Camera::Main();
    if (TouchOrbit* orbit = main ? main->GetComponent<TouchOrbit>() : nullptr)
        orbit->doubleRotate = allowDoubleRotate;
}

}  // namespace sl
