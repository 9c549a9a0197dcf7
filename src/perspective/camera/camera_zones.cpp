/*
 * Changes camera, fog and follow settings when the player touches a zone or, for a solid culling
 * zone, when the zone is enabled. Contacts are first filtered to the player, and two of the zones
 * can also require the camera to face a given direction. The culling and far plane zones go
 * through the level manager and copy values into the current checkpoint unless it is fixed. The
 * delay and offset zones write to the follow component of the main camera, and the delay may wait
 * in a routine until the player has landed.
 */
#include "perspective/camera/camera_zones.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/check_point.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/player_proxy.h"
#include "platform/physics/collider.h"
#include "platform/render/render_settings.h"
#include "platform/scene/camera.h"
#include "platform/scene/color_codec.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
/// The camera faces a zone's direction; a zero direction always passes.
bool FacesDirection(Vec3 direction) {
    // Tested before the camera is looked up, so a zone without a direction passes even when there
    // is no main camera.
    if (direction == Vec3{0, 0, 0}) return true;
    Camera* main = Camera::Main();
    // For unit vectors 0.9 allows about 26 degrees to either side. The direction is not normalized
    // here, so its length shifts that limit.
    return main && glm::dot(main->GetTransform().Forward(), direction) >= 0.9f;
}

/// The current checkpoint that zones may write into: none when fixed.
CheckPoint* WritableCheckPoint(LevelManager* level) {
    CheckPoint* checkPoint = level ? level->CurrentCheckPoint() : nullptr;
    return checkPoint && !checkPoint->fixedPosition ? checkPoint : nullptr;
}

FollowTarget* MainFollow() {
    Camera* main = Camera::Main();
    return main ? main->GetComponent<FollowTarget>() : nullptr;
}

void ApplyFollowDelay(Vec2 delays) {
    if (FollowTarget* follow = MainFollow()) follow->followDelay = delays;
}

/// Waits for the player to land, then a while; runs on the game manager so that it outlives the zone.
Routine ApplyWhenLanded(Vec2 delays, Ref<QuilloController> controller, Ref<CharacterBehavior> character,
                        float delay) {
    // The parameters are passed by value and live in the coroutine's frame, so these reference
    // captures stay valid across the waits.
    auto gone = [&] { return !controller || !character || character->BehaviorState().IsDead; };
    if (gone()) co_return;
    // The gone test comes first, so the controller is not read through an empty reference.
    co_await Until([&] { return !gone() && controller->State().IsGrounded(); });
    // The delay counts from the landing, not from entering the zone.
    co_await Seconds(delay);
    ApplyFollowDelay(delays);
}
}  // namespace

void CameraCullingDistance::Describe(TypeInfo<CameraCullingDistance>& type) {
    type.Field("cullingFarDistance", &CameraCullingDistance::cullingFarDistance)
        .Field("fogRange", &CameraCullingDistance::fogRange)
        .Field("CameraDir", &CameraCullingDistance::CameraDir)
        .Field("debugColor", &CameraCullingDistance::debugColor)
        .Operation("Apply", &CameraCullingDistance::Apply);
}

void CameraCullingDistance::OnWake() {
    // Read once on wake. A zone without a collider counts as solid and so applies on enable.
    Collider* collider = GetComponent<Collider>();
    isTrigger_ = collider && collider->IsTrigger();
}

void CameraCullingDistance::OnEnable() {
    if (!isTrigger_ && FacesDirection(CameraDir)) Apply();
}

void CameraCullingDistance::OnProxyContact(Collider& other) {
    // Runs on entry and on every stay, so a camera that turns to the right direction inside the
    // zone still triggers it.
    if (isTrigger_ && Enabled() && IsPlayerProxyByTag(other) && FacesDirection(CameraDir)) Apply();
}

void CameraCullingDistance::Apply() {
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    level->CullingFarDistance = cullingFarDistance;
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    float start = cullingFarDistance;
    // Read before the fog distances are changed below. Since start and end then move together,
    // applying again on each stay keeps the span.
    float span = RenderSettings::FogEndDistance() - RenderSettings::FogStartDistance();
    if (fogRange != Vec2{0, 0}) {
        const float lo = std::min(fogRange.x, fogRange.y);
        const float hi = std::max(fogRange.x, fogRange.y);
        // Fog starts no nearer than the culling distance, and the range's width is kept. With a
        // distance of 61, a range of 80 and 40 gives a start of 61, a span of 40 and an end of
        // 101.
        start = std::max(lo, cullingFarDistance);
        // Keeps the end beyond the start when both range values are equal.
        span = std::max(hi - lo, 0.01f);
    }
    RenderSettings::SetFogStartDistance(start);
    RenderSettings::SetFogEndDistance(start + span);
    if (CheckPoint* checkPoint = WritableCheckPoint(level))
        checkPoint->cullingFarDistance = cullingFarDistance;
}

void CameraFarPlane::Describe(TypeInfo<CameraFarPlane>& type) {
    type.Field("realFarDistance", &CameraFarPlane::realFarDistance)
        .Field("farDistance", &CameraFarPlane::farDistance)
        .Field("nearDistance", &CameraFarPlane::nearDistance)
        .Field("extraLayerDistances", &CameraFarPlane::extraLayerDistances)
        .Field("CameraDir", &CameraFarPlane::CameraDir)
        .Field("debugColor", &CameraFarPlane::debugColor)
        .Operation("Apply", &CameraFarPlane::Apply);
}

void CameraFarPlane::OnTriggerEnter(Collider& other) {
    // Without a direction nothing can change while the player is inside, so one application on
    // entry is enough.
    if (CameraDir == Vec3{0, 0, 0} && IsPlayerProxyByTag(other)) Apply();
}

void CameraFarPlane::OnTriggerStay(Collider& other) {
    // With a direction the camera may turn toward it after entry, so the test is repeated during
    // the stay.
    if (CameraDir != Vec3{0, 0, 0} && IsPlayerProxyByTag(other) && Camera::Main() &&
        FacesDirection(CameraDir))
        Apply();
}

void CameraFarPlane::Apply() {
    Camera* main = Camera::Main();
    if (!main) return;
    // The camera's own planes are set even without a level manager. The near distance is not
    // copied to the checkpoint.
    main->SetNearClipPlane(nearDistance);
    if (realFarDistance > 0) main->SetFarClipPlane(realFarDistance);
    LevelManager* level = LevelManager::Instance();
    if (!level) return;
    level->SetLayerCulling(farDistance, &extraLayerDistances);
    CheckPoint* checkPoint = WritableCheckPoint(level);
    if (!checkPoint) return;
    checkPoint->cameraFarPlane = farDistance;
    if (realFarDistance > 0) checkPoint->realFarPlane = realFarDistance;
    // The two lists may differ in length, so only the indices present in both are written.
    const std::size_t shared = std::min(extraLayerDistances.size(), checkPoint->extraLayerDistances.size());
    for (std::size_t i = 0; i < shared; ++i) {
        // A negative entry means no override: -1 and 50 written over 100 and 100 leave 100 and 50.
        if (extraLayerDistances[i] >= 0) checkPoint->extraLayerDistances[i] = extraLayerDistances[i];
    }
}

void CameraFollowDelay::Describe(TypeInfo<CameraFollowDelay>& type) {
    type.Field("followDelay", &CameraFollowDelay::followDelay)
        .Field("applyWhenPlayerIsGrounded", &CameraFollowDelay::applyWhenPlayerIsGrounded)
        .Field("delayAfterPlayerIsGround", &CameraFollowDelay::delayAfterPlayerIsGround)
        .Field("debugColor", &CameraFollowDelay::debugColor);
}

void CameraFollowDelay::OnTriggerEnter(Collider& other) {
    CharacterBehavior* character = ProxyCharacter(other);
    character_ = character;
    if (!character || character->BehaviorState().IsDead) return;
    if (!applyWhenPlayerIsGrounded) {
        Apply();
        return;
    }
    QuilloController* controller = other.Object().GetComponentInParent<QuilloController>();
    controller_ = controller;
    GameManager* gm = GameManager::Instance();
    if (!controller || !gm) return;
    // The game manager runs the wait with a copy of the delays taken now, so later changes to this
    // zone do not reach it.
    gm->Start(ApplyWhenLanded(followDelay, controller, character, delayAfterPlayerIsGround));
}

void CameraFollowDelay::Apply() const {
    ApplyFollowDelay(followDelay);
}

void CameraOffset::Describe(TypeInfo<CameraOffset>& type) {
    type.Field("cameraOffsetPitch", &CameraOffset::cameraOffsetPitch)
        .Field("offsetYaw", &CameraOffset::offsetYaw)
        .Field("cameraOffsetYaw", &CameraOffset::cameraOffsetYaw)
        .Field("debugColor", &CameraOffset::debugColor);
}

void CameraOffset::OnTriggerEnter(Collider& other) {
    if (!ProxyCharacter(other)) return;
    FollowTarget* follow = MainFollow();
    if (!follow) return;
    follow->PitchMinMax = cameraOffsetPitch;
    // The pitch starts at the range's x, even if that is the larger value. Zooming can then move
    // it anywhere between x and y.
    follow->SetOffsetPitch(cameraOffsetPitch.x);
    if (offsetYaw) follow->OffsetYaw = cameraOffsetYaw;
}

}  // namespace sl
