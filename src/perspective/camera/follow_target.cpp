/*
 * Moves the camera after the player along a fixed view direction, with separate smoothing for
 * horizontal movement and height. On each step OnStep applies zoom input and then chooses: on the
 * ground, on a ladder or when forced, it follows the player directly; in the air, UpdateInAir
 * decides from a downward ray whether to move on or hold position. Steps pause while the orbit
 * turns, and the view direction is read again when the turn ends. A child proxy object is moved
 * along with its own smoothing. A second, smaller component makes an object keep up with the main
 * camera.
 */
#include "perspective/camera/follow_target.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/qv_debug.h"
#include "perspective/camera/touch_orbit.h"
#include "perspective/pseudo_perspective.h"
#include "platform/input/input.h"
#include "platform/math/smoothing.h"
#include "platform/physics/box_collider.h"
#include "platform/render/render_settings.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/storage/log.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
/// The zoom input's rate is per millisecond.
constexpr float kZoomRate = 1000;
constexpr Color kHoleRayColor{1, 0, 0, 1};

Vec3 WithHeight(Vec3 v, float y) {
    return {v.x, y, v.z};
}

/// A proxy box of a platform stands for the platform itself.
bool IsOrStandsFor(const SceneObject& hit, const SceneObject* standingOn) {
    // Without a platform under the player nothing matches, so any ground hit counts as a different
    // one.
    if (!standingOn) return false;
    if (&hit == standingOn) return true;
    return hit.Parent() == standingOn &&
           (hit.CompareTag("PlayerColliderProxy") || hit.CompareTag("ColliderProxy"));
}
}  // namespace

void FollowTarget::Describe(TypeInfo<FollowTarget>& type) {
    // AdjustCamera is overloaded, so its entry needs the cast to select the version that takes a
    // float.
    type.Field("target", &FollowTarget::target)
        .Field("distance", &FollowTarget::distance)
        .Field("PitchMinMax", &FollowTarget::PitchMinMax)
        .Field("OffsetYaw", &FollowTarget::OffsetYaw)
        .Field("YawMinMax", &FollowTarget::YawMinMax)
        .Field("zoomSpeed", &FollowTarget::zoomSpeed)
        .Field("minDistance", &FollowTarget::minDistance)
        .Field("maxDistance", &FollowTarget::maxDistance)
        .Field("followDelay", &FollowTarget::followDelay)
        .Field("followYAxis", &FollowTarget::followYAxis)
        .Field("mouseWheelOperation", &FollowTarget::mouseWheelOperation)
        .Field("PlatformMask", &FollowTarget::PlatformMask)
        .Field("InAirFollowDelayScale", &FollowTarget::InAirFollowDelayScale)
        .Field("InAirHoleCheckRayLength", &FollowTarget::InAirHoleCheckRayLength)
        .Field("InAirHoleCheckRayOffset", &FollowTarget::InAirHoleCheckRayOffset)
        .Field("AdjustDelta", &FollowTarget::AdjustDelta)
        .Field("FollowInAirWhenOrtho", &FollowTarget::FollowInAirWhenOrtho)
        .Field("FollowWhenInWindZone", &FollowTarget::FollowWhenInWindZone)
        .Property("Dir", &FollowTarget::Dir, &FollowTarget::SetDir)
        .Field("followed", &FollowTarget::followed)
        .Field("ForceFollowX", &FollowTarget::ForceFollowX)
        .Property("OffsetPitch", &FollowTarget::OffsetPitch, &FollowTarget::SetOffsetPitch)
        .Operation("EnableFollow", &FollowTarget::EnableFollow)
        .Operation("AdjustCamera", static_cast<void (FollowTarget::*)(float)>(&FollowTarget::AdjustCamera));
}

void FollowTarget::OnWake() {
    // An existing child of that name is reused, and one is created only when it is absent. Its
    // local transform is reset in both cases, so it starts exactly at the camera.
    SceneObject* proxy = Object().FindChild(kProxyName);
    if (!proxy) {
        proxy = &Engine::Current().CreateObject(std::string(kProxyName));
        proxy->SetTag(std::string(kProxyName));
        proxy->SetParent(&Object(), false);
    }
    Transform& tm = proxy->GetTransform();
    tm.SetLocalPosition({0, 0, 0});
    tm.SetLocalScale({1, 1, 1});
    tm.SetLocalRotation(IdentityQuat());
    proxyTm_ = proxy;
    if (GameManager* gm = GameManager::Instance(); gm && gm->ShadowDistanceOffset != 0) {
        // Uses the distance at wake: 20 with an offset of 10 gives 30. Later zooming does not
        // update it, and an offset of 0 leaves the render setting alone.
        RenderSettings::SetShadowDistance(distance + gm->ShadowDistanceOffset);
    }
}

void FollowTarget::OnStart() {
    // Makes the first steps follow directly even if the player starts in the air. OnStep clears it
    // on the first grounded step.
    forceFollow_ = true;
    offsetYaw_ = OffsetYaw;
    if (!orbit_) {
        if (Camera* main = Camera::Main()) orbit_ = main->GetComponent<TouchOrbit>();
    }
    if (TouchOrbit* orbit = orbit_.Get()) {
        orbit->OnRotationStarted.Add(this, &FollowTarget::OnCameraRotationStarted);
        orbit->OnDirChanged.Add(this, &FollowTarget::OnCameraDirChanged);
    }
}

void FollowTarget::OnEnable() {
    log::Info("FollowTarget OnEnable");
}
void FollowTarget::OnDisable() {
    log::Info("FollowTarget OnDisable");
}

void FollowTarget::OnDestroy() {
    TouchOrbit* orbit = orbit_.Get();
    if (Camera::Main() && orbit) {
        // Takes back the two handlers added in OnStart, so the orbit no longer calls into a
        // destroyed component.
        orbit->OnRotationStarted.RemoveAll(*this);
        orbit->OnDirChanged.RemoveAll(*this);
    }
}

void FollowTarget::OnCameraRotationStarted() {
    // Stops OnStep for the whole turn, which would otherwise pull the camera toward a goal based
    // on the old direction. ForceFollowX is saved here and written back at the end, so changes
    // made to it during the turn are lost.
    updateEnable_ = false;
    forceFollowXSaved_ = ForceFollowX;
}

void FollowTarget::OnCameraDirChanged() {
    updateEnable_ = true;
    // GoalPosition places the camera backwards along this stored direction, so it has to be
    // renewed before steps resume.
    dir_ = GetTransform().Forward();
    ForceFollowX = forceFollowXSaved_;
}

void FollowTarget::LookUpPlayer() {
    // Once a target is set the tag search is skipped, which keeps the call cheap on every step.
    if (target) return;
    SceneObject* player = Engine::Current().FindWithTag("Player");
    if (!player) return;
    playerController_ = player->GetComponent<QuilloController>();
    playerBehavior_ = player->GetComponent<CharacterBehavior>();
    target = player;
}

Vec3 FollowTarget::GoalPosition() const {
    const Transform& cam = GetTransform();
    // For an upright camera looking along +z, with the target at the origin, a pitch offset of 1,
    // no yaw offset and a distance of 10, the goal is (0, 1, -10).
    return target->GetTransform().Position() + cam.Up() * offsetPitch_ + cam.Right() * offsetYaw_ -
           dir_ * distance;
}

void FollowTarget::EnableFollow(bool enable) {
    LookUpPlayer();
    if (!target) return;
    followed = enable;
    // When following stops, the proxy is put where the camera would have been heading, while the
    // camera itself stays.
    if (!enable && proxyTm_) proxyTm_->GetTransform().SetPosition(GoalPosition());
}

void FollowTarget::OnStep() {
    TouchOrbit* orbit = orbit_.Get();
    if ((orbit && orbit->InRotation()) || !updateEnable_ || !followed) return;
    LookUpPlayer();
    // Runs before the follow below, so a new distance, and the forced follow it asks for, already
    // count in this step.
    AdjustCamera();
    // GoalPosition reads the private copy, so a change to the public value takes effect here, on
    // an active step with a target.
    if (target) offsetYaw_ = OffsetYaw;
    QuilloController* controller = playerController_.Get();
    CharacterBehavior* behavior = playerBehavior_.Get();
    if (!controller || !behavior) return;

    const bool grounded = controller->State().IsGrounded();
    if (forceFollow_ || grounded || behavior->BehaviorState().LadderColliding) {
        ForceFollowPlayer(false, false);
        if (grounded) forceFollow_ = false;
        // Reset on every direct follow, so the next time the player leaves the ground a new start
        // height and camera position are recorded.
        fallingStart_ = false;
        return;
    }
    if (!fallingStart_) {
        fallingStart_ = true;
        // First step in the air: the height of the player's underside and the camera's position
        // become the reference for the whole jump or fall.
        fallingStartHeight_ = ProxyBottom().first;
        fallingStartTmPosition_ = GetTransform().Position();
    }
    UpdateInAir();
}

void FollowTarget::ForceFollowPlayer(bool immediate, bool immediateY) {
    LookUpPlayer();
    if (!target) return;
    const Vec3 goal = GoalPosition();
    Transform& cam = GetTransform();
    SceneObject* proxy = proxyTm_.Get();
    // A zero delay in both axes means a rigid follow, so smoothing is skipped.
    if (followDelay == Vec2{0, 0} || immediate) {
        cam.SetPosition(goal);
        if (proxy) proxy->GetTransform().SetPosition(goal);
    } else {
        const float dt = Time::SmoothDeltaTime();
        const Vec3 current = cam.Position();
        // Starts from zero on every step, so no speed is carried over from one step to the next.
        Vec3 velocity{0, 0, 0};
        const Vec3 p = SmoothDamp(current, goal, velocity, followDelay.x, dt);
        float vy = velocity.y;
        // Height is smoothed on its own with followDelay.y; p supplies only x and z, which use
        // followDelay.x.
        const float y = immediateY ? goal.y : SmoothDamp(current.y, goal.y, vy, followDelay.y, dt);
        cam.SetPosition(WithHeight(p, y));
        // The proxy takes the goal's x and z at once and shares only the smoothed height, so it
        // runs ahead of the camera sideways.
        if (proxy) proxy->GetTransform().SetPosition(WithHeight(goal, y));
    }
    // Forced sideways follow lasts only until the next direct follow.
    ForceFollowX = false;
}

std::pair<float, Vec3> FollowTarget::ProxyBottom() const {
    const Vec3 u = GetTransform().Up();
    // A component-wise square that turns dot products into a height along the camera's up. For an
    // upright camera it picks out y: a box centred at 2 with an extent of 0.5 has its bottom at
    // 1.5. Without a box the target's position serves as the feet.
    const Vec3 w = u * u;
    QuilloController* controller = playerController_.Get();
    BoxCollider* proxy = controller ? controller->ColliderProxy() : nullptr;
    if (!proxy) {
        const Vec3 feet = target ? target->GetTransform().Position() : Vec3{0, 0, 0};
        return {glm::dot(feet, w), feet};
    }
    const Bounds bounds = proxy->Bounds();
    const Vec3 b = bounds.Center() - u * glm::dot(bounds.Extents(), w);
    return {glm::dot(b, w), b};
}

float FollowTarget::InAirDelayFactor() const {
    QuilloController* controller = playerController_.Get();
    // Relies on the callers: OnStep returns when there is no controller, and UpdateInAir when
    // there is no target.
    const QuilloControllerState& state = controller->State();
    if (!state.IsCollidingRight && !state.IsCollidingLeft) return 1;
    PseudoPerspective* side = controller->CollidingSide();
    if (!side) return 1;
    SceneObject& sideObject = side->Object();
    // The platform under the player is no side obstacle, so it leaves the delay unscaled.
    if (&sideObject == controller->StandingOn()) return 1;
    Renderer* renderer = sideObject.GetComponent<Renderer>();
    if (!renderer) return 1;
    const Transform& cam = GetTransform();
    const Vec3 camPos = cam.Position();
    const Vec3 fwd = cam.Forward();
    const Bounds bounds = renderer->Bounds();
    const float nearDepth = glm::dot(bounds.Min() - camPos, fwd);
    const float farDepth = glm::dot(bounds.Max() - camPos, fwd);
    const float playerDepth = glm::dot(target->GetTransform().Position() - camPos, fwd);
    // The delay is scaled only if both corners of the side object are nearer to the camera than
    // the player. With corner depths of 10 and 12 the player at depth 13 gets the scale, and at
    // depth 11 gets 1.
    return std::max(nearDepth, farDepth) < playerDepth ? InAirFollowDelayScale : 1.0f;
}

void FollowTarget::UpdateInAir() {
    if (!fallingStart_ || !target) return;
    const Vec3 goal = GoalPosition();
    Transform& cam = GetTransform();
    SceneObject* proxy = proxyTm_.Get();
    if (followDelay == Vec2{0, 0}) {
        cam.SetPosition(goal);
        if (proxy) proxy->GetTransform().SetPosition(goal);
        return;
    }
    const auto [h, bottom] = ProxyBottom();
    QuilloController* controller = playerController_.Get();

    Vec3 approach = goal;
    bool groundFound = false;
    bool groundIsStandingOn = false;
    Camera* main = Camera::Main();
    // An orthographic main camera with FollowInAirWhenOrtho skips the hole check and heads for the
    // goal at all times.
    if (!(FollowInAirWhenOrtho && main && main->Orthographic())) {
        const Transform& tm = target->GetTransform();
        // A negative x scale flips the offset, so the ray starts on the other side of a mirrored
        // player.
        const float side = tm.LocalScale().x < 0 ? -1.0f : 1.0f;
        const Vec3 origin = bottom + tm.Right() * side * InAirHoleCheckRayOffset;
        // For an upright camera the ray's lower end stays at a fixed height: with a start height
        // of 5 and a ray length of 3, it is 5 long from height 7 and 2 long from height 4, ending
        // at 2 both times. Below that the length is held at 0.
        const float length = std::max(0.0f, h - fallingStartHeight_ + InAirHoleCheckRayLength);
        const float heldY = followYAxis ? goal.y : fallingStartTmPosition_.y;
        RaycastHit hit;
        if (QvDebug::Raycast3D(origin, -axis::kUp, length, PlatformMask, hit, kHoleRayColor, true)) {
            groundFound = true;
            // Ground below moves the hold position along with the player, so it marks the last
            // place that had ground beneath.
            fallingStartTmPosition_ = WithHeight(goal, heldY);
            approach = goal;
            groundIsStandingOn =
                hit.collider && IsOrStandsFor(hit.collider->Object(), controller->StandingOn());
        } else {
            // Over a hole the camera stays at the last place with ground, so it does not drift out
            // after a falling player. ForceFollowX lifts this for the sideways part.
            approach = ForceFollowX ? WithHeight(goal, heldY) : WithHeight(fallingStartTmPosition_, heldY);
        }
    }

    const float k = InAirDelayFactor();
    const float dt = Time::SmoothDeltaTime();
    const Vec3 current = cam.Position();
    Vec3 velocity{0, 0, 0};
    const Vec3 p1 = SmoothDamp(current, approach, velocity, k * followDelay.x, dt);
    // The proxy uses the scaled delay in every case, while the camera uses it only when
    // InAirDelayFactor returns the scale.
    const Vec3 p2 = SmoothDamp(current, approach, velocity, followDelay.x * InAirFollowDelayScale, dt);
    float vy = velocity.y;
    const float y = SmoothDamp(current.y, approach.y, vy, followDelay.y, dt);

    // Height is eased only once the player is below the start height and not above the platform it
    // stands on. Jumping up or coming back down onto the same platform uses the recorded height,
    // so the view does not bob.
    const bool dropping = h < fallingStartHeight_ && !(groundFound && groundIsStandingOn);
    const float height = dropping ? y : fallingStartTmPosition_.y;
    if (proxy) proxy->GetTransform().SetPosition(WithHeight(p2, height));
    cam.SetPosition(WithHeight(p1, height));
}

void FollowTarget::AdjustCamera() {
    if (mouseWheelOperation == MouseWheelOpertion::EMWO_NONE) return;
    // The zoom axis takes precedence; the keys are read only while it is 0, and they give a fixed
    // amount.
    float d = Input::GetAxis("Zoom");
    if (d == 0) {
        if (Input::GetKey("Up")) {
            d = AdjustDelta;
        } else if (Input::GetKey("Down")) {
            d = -AdjustDelta;
        } else {
            return;
        }
    }
    ApplyZoom(d);
}

void FollowTarget::AdjustCamera(float dir) {
    if (mouseWheelOperation == MouseWheelOpertion::EMWO_NONE) return;
    ApplyZoom(AdjustDelta * dir);
}

void FollowTarget::ApplyZoom(float d) {
    const float dt = Time::DeltaTime();
    switch (mouseWheelOperation) {
        case MouseWheelOpertion::EMWO_NONE:
            break;
        case MouseWheelOpertion::EMWO_PITCH_VERTICAL:
            // The limits are sorted first because std::clamp requires the low bound not to exceed
            // the high one, and the range may be given in either order.
            offsetPitch_ =
                std::clamp(offsetPitch_ + dt * d * zoomSpeed * kZoomRate,
                           std::min(PitchMinMax.x, PitchMinMax.y), std::max(PitchMinMax.x, PitchMinMax.y));
            break;
        case MouseWheelOpertion::EMWO_YAW_HORIZONTAL:
            OffsetYaw = std::clamp(OffsetYaw + dt * d * zoomSpeed * kZoomRate,
                                   std::min(YawMinMax.x, YawMinMax.y), std::max(YawMinMax.x, YawMinMax.y));
            break;
        case MouseWheelOpertion::EMWO_DISTANCE:
            // The rate is relative to the range's top; without a range there is nothing to zoom in.
            if (maxDistance <= 0) break;
            // A positive input brings the camera closer, in proportion to the present distance.
            // With a maximum of 20, a speed of 1, a time step of 0.02 and an input of 0.1, a
            // distance of 20 drops to 18 and one of 10 to 9.
            distance = std::clamp(distance + dt * d * (distance / maxDistance) * zoomSpeed * -kZoomRate,
                                  std::min(minDistance, maxDistance), maxDistance);
            // Without this, a zoom in the air could go unseen while UpdateInAir holds the camera's
            // position. It lasts until the player is grounded.
            forceFollow_ = true;
            break;
    }
}

void FollowCamera::OnWake() {
    if (!FixedOffset) return;
    // The offset is taken once from the starting positions, and OnLateStep then keeps it.
    if (Camera* main = Camera::Main()) offset_ = GetTransform().Position() - main->GetTransform().Position();
}

void FollowCamera::OnLateStep() {
    Camera* main = Camera::Main();
    if (!main) return;
    const Transform& cam = main->GetTransform();
    Transform& tm = GetTransform();
    // Axis mixes the two positions per component: 1 takes the camera's and 0 keeps the object's
    // own. With Axis (1, 0, 1), a camera at (5, 8, 2) and an object at (0, 3, 0) give (5, 3, 2).
    Vec3 position = FixedOffset ? cam.Position() + offset_
                                : cam.Position() * Axis + tm.Position() * (Vec3{1, 1, 1} - Axis);
    if (CameraFwdOffset != 0) {
        const Vec3 fwd = cam.Forward();
        // Only the horizontal part of the forward is used, and it is not normalized again, so the
        // shift shrinks as the camera tilts down.
        position += Vec3{fwd.x, 0, fwd.z} * CameraFwdOffset;
    }
    tm.SetPosition(position);
}

}  // namespace sl
