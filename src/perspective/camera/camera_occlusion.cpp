/*
 * Casts a ray from the player toward the camera on each checked step and makes room in the view
 * when scenery lies between them. OnWake stores the starting near plane and follow distance, which
 * Restore puts back when nothing occludes. OnStep picks one hit and passes it to ApplyOccluder,
 * which changes either the follow distance or the near plane, depending on ChangeCameraDist. A
 * separate trigger zone switches this handler on or off on the main camera.
 */
#include "perspective/camera/camera_occlusion.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/qv_debug.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/player_proxy.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/physics/collider.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr Color kOcclusionRayColor{1, 1, 0, 1};
}  // namespace

void CameraOcclusionHandler::Describe(TypeInfo<CameraOcclusionHandler>& type) {
    type.Field("OcclusionLayerMask", &CameraOcclusionHandler::OcclusionLayerMask)
        .Field("NearPlaneDistCompensation", &CameraOcclusionHandler::NearPlaneDistCompensation)
        .Field("PlayerUpOffset", &CameraOcclusionHandler::PlayerUpOffset)
        .Field("OnlyCheckWhenNotOrbit", &CameraOcclusionHandler::OnlyCheckWhenNotOrbit)
        .Field("ChangeCameraDist", &CameraOcclusionHandler::ChangeCameraDist)
        .Field("MinCameraDist", &CameraOcclusionHandler::MinCameraDist);
}

void CameraOcclusionHandler::OnWake() {
    camera_ = GetComponent<Camera>();
    follow_ = GetComponent<FollowTarget>();
    orbit_ = GetComponent<TouchOrbit>();
    if (camera_) initNearPlane_ = camera_->NearClipPlane();
    if (follow_) initDistance_ = follow_->distance;
}

void CameraOcclusionHandler::OnStep() {
    Camera* camera = camera_.Get();
    if (!camera) return;
    if (OnlyCheckWhenNotOrbit && orbit_ && orbit_->InRotation()) return;
    // Repeated on later steps until a player is found. A player without a controller skips the
    // grounded test below.
    if (!player_) {
        player_ = Engine::Current().FindWithTag("Player");
        playerController_ = player_ ? player_->GetComponent<QuilloController>() : nullptr;
    }
    if (!player_) return;
    // In the air the last grounded result stays.
    if (QuilloController* controller = playerController_.Get();
        controller && !controller->State().IsGrounded())
        return;

    // Cleared only after the early returns, so a skipped step keeps reporting the last occluder,
    // in line with the clip plane or distance that is still applied.
    occluder_ = nullptr;
    const Transform& cam = camera->GetTransform();
    const Vec3 camPos = cam.Position();
    const Vec3 origin = player_->GetTransform().Position() + axis::kUp * PlayerUpOffset;
    std::array<RaycastHit, kMaxHits> hits;
    // The length is the starting distance, not the present one, so the ray still reaches scenery
    // after ChangeCameraDist has pulled the camera in front of it.
    const int count = QvDebug::Raycast3DAll(origin, camPos - origin, initDistance_, OcclusionLayerMask, hits,
                                            kOcclusionRayColor, true);
    std::optional<Hit> mustOcclude;
    std::optional<Hit> nearest;
    std::optional<Hit> farthest;
    for (int i = 0; i < count; ++i) {
        if (!hits[i].collider) continue;
        SceneObject& object = hits[i].collider->Object();
        const Hit hit{&object, hits[i].distance, hits[i].point};
        if (object.CompareTag("MustOccludeCam")) {
            // Such an object counts only when its forward is within 90 degrees of the camera's,
            // and then it ends the search. Otherwise it is dropped and never becomes nearest or
            // farthest.
            if (glm::dot(object.GetTransform().Forward(), cam.Forward()) > 0) {
                mustOcclude = hit;
                break;
            }
            continue;
        }
        if (object.CompareTag("Wall")) continue;
        // Comparing distances makes the result independent of the order of the hits. The first
        // counted hit fills both values, so farthest is set whenever nearest is.
        if (!nearest || hit.distance < nearest->distance) nearest = hit;
        if (!farthest || hit.distance > farthest->distance) farthest = hit;
    }
    if (mustOcclude) {
        ApplyOccluder(*mustOcclude);
        return;
    }
    if (!nearest) {
        Restore();
        return;
    }
    // Seen from the camera: when the first thing met is the far side of what the player stands
    // behind, nothing lies between.
    RaycastHit back;
    const float length = glm::length(origin - camPos);
    if (!QvDebug::Raycast3D(camPos, origin - camPos, length, OcclusionLayerMask, back, kOcclusionRayColor,
                            true) ||
        !back.collider) {
        ApplyOccluder(*nearest);
    } else if (&back.collider->Object() == farthest->object.Get()) {
        Restore();
    } else {
        ApplyOccluder(*farthest);
    }
}

void CameraOcclusionHandler::Restore() {
    if (ChangeCameraDist) {
        if (FollowTarget* follow = follow_.Get()) follow->distance = initDistance_;
    } else if (Camera* camera = camera_.Get()) {
        camera->SetNearClipPlane(initNearPlane_);
    }
}

void CameraOcclusionHandler::ApplyOccluder(const Hit& hit) {
    occluder_ = hit.object;
    if (ChangeCameraDist) {
        if (FollowTarget* follow = follow_.Get()) {
            // With a compensation of 1 and a minimum of 6, a hit 10 from the player gives 9, while
            // a hit at 4 gives 3 and is raised to 6.
            follow->distance = std::max(hit.distance - NearPlaneDistCompensation, MinCameraDist);
        }
        return;
    }
    Camera* camera = camera_.Get();
    const Transform& cam = camera->GetTransform();
    // Clip planes are measured along the camera's forward, so the hit point is projected onto it.
    // The min keeps the added part within the hit's distance from the player: at depth 8 with
    // compensation 1, a hit 3 from the player gives 9, but one 0.5 away gives 8.5.
    const float depth = glm::dot(hit.point - cam.Position(), cam.Forward());
    camera->SetNearClipPlane(depth + std::min(NearPlaneDistCompensation, hit.distance));
}

void CameraOcclusionActivator::Set(Collider& other, bool state) {
    if (!ProxyCharacter(other)) return;
    // A collider without a parent passes; one with a parent passes only if that parent has the
    // Player tag.
    const SceneObject* parent = other.Object().Parent();
    if (parent && !parent->CompareTag("Player")) return;
    Camera* main = Camera::Main();
    if (CameraOcclusionHandler* handler = main ? main->GetComponent<CameraOcclusionHandler>() : nullptr) {
        handler->SetEnabled(state);
    }
}

}  // namespace sl
