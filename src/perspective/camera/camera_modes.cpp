/*
 * Changes the main camera's projection for zones and timed views, and mirrors it onto secondary
 * cameras. A zone's trigger starts SwitchRoutine, which waits, switches the projection, records
 * the camera and fog state and may begin a fade; OnStep then advances that fade through DollyStep
 * until EndFade restores the recorded state. fadeTime_ links them: negative means idle, zero or
 * more means fading. PerspectiveSwitch instead runs from being enabled until its own timer
 * disables it.
 */
#include "perspective/camera/camera_modes.h"

#include <cmath>

#include "core/level_manager.h"
#include "level/player_bounds.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/player_proxy.h"
#include "platform/physics/collider.h"
#include "platform/render/render_settings.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kSkyScaleKey = "SkyBoxGlobalScale";
constexpr std::string_view kSkyScaleProperty = "_GlobalScale";
/// Keeps the dolly distance finite at a field of view near 0.
constexpr float kMinHalfFovTangent = 0.001f;
constexpr int kFadeCurveKeys = 2;

float HalfFovTangent(float fovDegrees) {
    return std::tan(fovDegrees * 0.5f * kDeg2Rad);
}

}  // namespace

void CameraModeSwitch::Describe(TypeInfo<CameraModeSwitch>& type) {
    type.Field("Mode", &CameraModeSwitch::Mode)
        .Field("Delay", &CameraModeSwitch::Delay)
        .Field("PerspectiveFov", &CameraModeSwitch::PerspectiveFov)
        .Field("CameraDistance", &CameraModeSwitch::CameraDistance)
        .Field("FadeInTime", &CameraModeSwitch::FadeInTime)
        .Field("PerspectiveFovCurve", &CameraModeSwitch::PerspectiveFovCurve)
        .Field("SkyboxGlobalScale", &CameraModeSwitch::SkyboxGlobalScale)
        .Field("SkyboxMaterial", &CameraModeSwitch::SkyboxMaterial)
        .Field("SkyboxGlobalScaleCurve", &CameraModeSwitch::SkyboxGlobalScaleCurve)
        .Field("Procedure", &CameraModeSwitch::Procedure);
}

void CameraModeSwitch::OnStart() {
    // Half the view height at CameraDistance, which the dolly holds constant. With 60 degrees and
    // distance 20 it is about 0.577 * 20 = 11.55. It is computed once, so later changes to either
    // field do not alter it.
    constant_ = HalfFovTangent(PerspectiveFov) * CameraDistance;
}

void CameraModeSwitch::OnTriggerEnter(Collider& other) {
    if (!ProxyCharacter(other)) return;
    Camera* main = Camera::Main();
    if (!main) return;
    const bool wantOrtho = Mode == ECameraMode::ECM_ORTHO;
    // Entering a zone whose projection is already in use does nothing.
    if (main->Orthographic() == wantOrtho) return;
    Start(SwitchRoutine(&other.Object()));
}

bool CameraModeSwitch::CanFade() const {
    // The fade runs only for a perspective camera, over some time, along a curve.
    return Procedure && Mode == ECameraMode::ECM_PERSPECTIVE &&
           PerspectiveFovCurve.Length() >= kFadeCurveKeys && FadeInTime > 0;
}

Routine CameraModeSwitch::SwitchRoutine(Ref<SceneObject> entered) {
    // The preference is written before the delay, so it changes even if the camera is gone
    // afterwards.
    if (HasPrefs()) Prefs().SetFloat(kSkyScaleKey, SkyboxGlobalScale);
    co_await Seconds(Delay);
    // Looked up again because the main camera may have changed during the wait.
    Camera* main = Camera::Main();
    if (!main) co_return;
    main->SetOrthographic(Mode == ECameraMode::ECM_ORTHO);
    LevelManager* level = LevelManager::Instance();
    // These must be read before the first DollyStep, which overwrites the far plane, culling
    // distance and fog; EndFade writes them back.
    camFarPlane_ = main->FarClipPlane();
    camLayerCullingDistance_ = level ? level->CamFarClipDistance() : 0.0f;
    fogStart_ = RenderSettings::FogStartDistance();
    fogEnd_ = RenderSettings::FogEndDistance();
    if (!ft_) ft_ = main->GetComponent<FollowTarget>();
    const Transform& cam = main->GetTransform();
    // The point that stays fixed during the fade: the camera moves along its forward axis around
    // it.
    if (ft_) camLookatOrg_ = cam.Position() + cam.Forward() * CameraDistance;

    if (CanFade()) {
        // The bounds component is disabled for the fade and remembered in pb_, so that EndFade can
        // enable the same one.
        if (PlayerBounds* keeper = entered ? entered->GetComponentInParent<PlayerBounds>() : nullptr) {
            pb_ = keeper;
            keeper->SetEnabled(false);
        }
        // FollowTarget is switched off while DollyStep sets the camera's position.
        if (FollowTarget* ft = ft_.Get()) ft->SetEnabled(false);
        fadeTime_ = 0;
        // The field of view comes first because DollyStep derives the distance from it. Applying
        // the start of the curve here avoids waiting for the next OnStep.
        main->SetFieldOfView(PerspectiveFovCurve.Evaluate(0) * PerspectiveFov);
        if (ft_) DollyStep(0);
    } else {
        main->SetFieldOfView(PerspectiveFov);
        if (ft_ && SkyboxMaterial && SkyboxGlobalScale > 0)
            SkyboxMaterial->SetFloat(kSkyScaleProperty, SkyboxGlobalScale);
    }
}

void CameraModeSwitch::DollyStep(float t) {
    Camera* main = Camera::Main();
    // A narrower view needs a longer distance for the same constant. With constant_ 11.55, 60
    // degrees gives 20, while 10 degrees gives 11.55 / 0.0875, about 132.
    const float d = constant_ / std::max(kMinHalfFovTangent, HalfFovTangent(main->FieldOfView()));
    Transform& cam = main->GetTransform();
    cam.SetPosition(camLookatOrg_ - cam.Forward() * d);
    // The far plane moves out with the camera, so the reach beyond the look-at point stays the
    // same: d = 132 and a recorded plane of 100 give 232.
    const float far = d + camFarPlane_;
    main->SetFarClipPlane(far);
    if (LevelManager* level = LevelManager::Instance())
        level->SetLayerCulling(d + camLayerCullingDistance_, nullptr);
    RenderSettings::SetFogStartDistance(far);
    // Fog starts at the moved far plane and keeps its recorded depth.
    RenderSettings::SetFogEndDistance(far + (fogEnd_ - fogStart_));
    if (SkyboxMaterial && SkyboxGlobalScale > 0)
        SkyboxMaterial->SetFloat(kSkyScaleProperty, SkyboxGlobalScaleCurve.Evaluate(t));
}

void CameraModeSwitch::OnStep() {
    if (fadeTime_ < 0 || !Procedure || PerspectiveFovCurve.Length() < kFadeCurveKeys) return;
    Camera* main = Camera::Main();
    if (!main || main->Orthographic()) return;
    // The last increment can overshoot. With FadeInTime 2, a time of 2.01 becomes 2, so t is
    // exactly 1 and this step draws the curve's end before EndFade runs.
    fadeTime_ = std::clamp(fadeTime_, 0.0f, FadeInTime);
    const float t = FadeInTime > 0 ? fadeTime_ / FadeInTime : 1.0f;
    main->SetFieldOfView(PerspectiveFovCurve.Evaluate(t) * PerspectiveFov);
    if (ft_) DollyStep(t);
    if (fadeTime_ < FadeInTime) {
        fadeTime_ += Time::SmoothDeltaTime();
        return;
    }
    EndFade();
}

// Called from OnStep after its camera check, so main is not null here. Exact values are written
// because the curves need not end at 1 or at SkyboxGlobalScale.
void CameraModeSwitch::EndFade() {
    Camera* main = Camera::Main();
    main->SetFieldOfView(PerspectiveFov);
    if (ft_) {
        Transform& cam = main->GetTransform();
        cam.SetPosition(camLookatOrg_ - cam.Forward() * CameraDistance);
        main->SetFarClipPlane(camFarPlane_);
        if (LevelManager* level = LevelManager::Instance())
            level->SetLayerCulling(camLayerCullingDistance_, nullptr);
        RenderSettings::SetFogStartDistance(fogStart_);
        RenderSettings::SetFogEndDistance(fogEnd_);
        if (SkyboxMaterial && SkyboxGlobalScale > 0)
            SkyboxMaterial->SetFloat(kSkyScaleProperty, SkyboxGlobalScale);
    }
    // The helpers resume after the camera is back at CameraDistance, so they start from the
    // restored position.
    if (PlayerBounds* keeper = pb_.Get()) keeper->SetEnabled(true);
    if (FollowTarget* ft = ft_.Get()) ft->SetEnabled(true);
    fadeTime_ = -1;
}

void PerspectiveSwitch::OnWake() {
    SetEnabled(false);
}

void PerspectiveSwitch::OnEnable() {
    if (Camera* main = Camera::Main()) {
        main->SetOrthographic(false);
        main->SetNearClipPlane(0.01f);
        main->SetFarClipPlane(camFarPlane);
    }
    // Keeps the level's culling distance equal to the camera's new far plane.
    if (LevelManager* level = LevelManager::Instance()) level->CullingFarDistance = camFarPlane;
    if (SceneObject* player = Engine::Current().FindWithTag("Player")) {
        if (QuilloController* controller = player->GetComponent<QuilloController>()) {
            // Forces are cleared along with gravity to hold the player in the air; Unlock turns
            // gravity back on.
            controller->SetHorizontalForce(0);
            controller->SetVerticalForce(0);
            controller->GravityActive(false);
        }
    }
    Start(Unlock());
}

Routine PerspectiveSwitch::Unlock() {
    co_await Seconds(playerLockTime);
    // The player is looked up again, as the one found in OnEnable may be gone after the wait.
    if (SceneObject* player = Engine::Current().FindWithTag("Player")) {
        if (QuilloController* controller = player->GetComponent<QuilloController>())
            controller->GravityActive(true);
    }
    // Disabling leads to OnDisable, which returns the camera to orthographic.
    SetEnabled(false);
}

void PerspectiveSwitch::OnDisable() {
    if (Camera* main = Camera::Main()) main->SetOrthographic(true);
}

namespace {
void CopyProjection(Camera& own, bool withFar) {
    Camera* main = Camera::Main();
    // Without a main camera, or when this camera is the main one, there is nothing to copy.
    if (!main || main == &own) return;
    // Setters are called just for values that differ, so an unchanged camera is not written to
    // every step.
    if (own.Orthographic() != main->Orthographic()) own.SetOrthographic(main->Orthographic());
    if (own.FieldOfView() != main->FieldOfView()) own.SetFieldOfView(main->FieldOfView());
    if (own.NearClipPlane() != main->NearClipPlane()) own.SetNearClipPlane(main->NearClipPlane());
    if (withFar && own.FarClipPlane() != main->FarClipPlane()) own.SetFarClipPlane(main->FarClipPlane());
}
}  // namespace

void OrthoCamera::OnStep() {
    if (Camera* own = GetComponent<Camera>()) CopyProjection(*own, true);
}

void SpecialCamera::OnStep() {
    // Passing false leaves this camera its own far clip plane.
    if (Camera* own = GetComponent<Camera>()) CopyProjection(*own, false);
}

}  // namespace sl
