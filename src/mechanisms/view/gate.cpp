/*
 * Runs a passage in stages. Until it is passed, each step casts the frame's corners from the
 * camera onto the player's plane and compares them with the player's bounds. A fit freezes the
 * player, waits `transportDelay` and then sets `transport`, which makes the following steps pull
 * the player along, and `Release` gives control back after `smoothTime`. `passed` keeps the
 * sequence from starting twice, and a respawn clears both flags.
 */
#include "mechanisms/view/gate.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/game_manager.h"
#include "level/player_bounds.h"
#include "perspective/camera/follow_target.h"
#include "platform/math/plane.h"
#include "platform/math/smoothing.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kTransportName = "Transport";

/// Where the line from the camera through `corner` meets `plane`, in front of the camera only.
bool CornerOnPlane(Vec3 eye, Vec3 corner, const Plane& plane, Vec3& out) {
    // Eye (0,0,0), corner (2,0,10) and a plane at z = 20 give (4,0,20): the corner moves outwards
    // as the plane lies deeper. On failure `out` keeps its old value.
    const Ray ray(eye, corner - eye);
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return false;
    out = ray.GetPoint(enter);
    return true;
}

bool StrictlyBetween(float value, float lo, float hi) {
    return value > lo && value < hi;
}
}  // namespace

void Gate::Describe(TypeInfo<Gate>& type) {
    type.Field("dirToPass", &Gate::dirToPass)
        .Field("smoothTime", &Gate::smoothTime)
        .Field("objectsToDisable", &Gate::objectsToDisable)
        .Field("transportDelay", &Gate::transportDelay)
        .Field("disableTargetFollow", &Gate::disableTargetFollow)
        .Field("passed", &Gate::passed)
        .Field("transport", &Gate::transport)
        .Field("velocity", &Gate::velocity_)
        .Operation("EnablePlayerBehavior", &Gate::EnablePlayerBehavior);
}

void Gate::OnWake() {
    collder_ = GetComponent<Collider>();
    transport_ = Object().FindChild(kTransportName);
}

void Gate::OnStep() {
    if (!FindPlayer()) return;
    FrameTest();
    if (transport) PullPlayer();
}

bool Gate::FindPlayer() {
    if (player_) return true;
    SceneObject* player = Engine::Current().FindWithTag(kPlayerTag);
    if (!player) return false;
    player_ = player;
    playerRenderer_ = player->GetComponentInChildren<Renderer>();
    playerController_ = player->GetComponent<QuilloController>();
    playerBehavior_ = player->GetComponent<CharacterBehavior>();
    playerBounds_ = player->GetComponent<PlayerBounds>();
    return true;
}

void Gate::FrameTest() {
    const Camera* camera = Camera::Main();
    if (passed || !camera || !collder_ || !playerRenderer_) return;
    const Transform& player = player_->GetTransform();
    const Vec3 forward = player.Forward();
    Outline outline;
    if (!Facing(forward) || !ProjectFrame(*camera, player.Position(), forward, outline)) return;
    if (Framed(outline)) Pass();
}

bool Gate::Facing(Vec3 playerForward) const {
    // The first test takes the gate's axis either way round; the second keeps its sign. With the
    // gate and `dirToPass` along (0,0,1), a player facing (0,0,-1) passes the first with 1 and
    // fails the second with -1.
    return std::abs(glm::dot(GetTransform().Forward(), playerForward)) >= kFacingAlignment &&
           glm::dot(dirToPass, playerForward) >= kFacingAlignment;
}

bool Gate::ProjectFrame(const Camera& camera, Vec3 playerPosition, Vec3 playerForward, Outline& out) const {
    // Projecting the frame to the player's own depth lets its outline be compared directly with
    // the player's bounds, however far apart the two are in the level.
    const Plane plane(-playerForward, playerPosition);
    const Bounds frame = collder_->Bounds();
    const Vec3 c = frame.Center();
    const Vec3 e = frame.Extents();
    const Transform& own = GetTransform();
    // Extents are positive, so along a world axis the sign of the axis cancels: right (-1,0,0) and
    // extent 2 give (2,0,0). Left and right may therefore be swapped, which the min and max below
    // put in order.
    const Vec3 r = glm::dot(e, own.Right()) * own.Right();
    const Vec3 u = glm::dot(e, own.Up()) * own.Up();
    const Vec3 eye = camera.GetTransform().Position();
    Vec3 topLeft{0};
    Vec3 topRight{0};
    Vec3 bottomRight{0};
    Vec3 bottomLeft{0};
    if (!CornerOnPlane(eye, c - r + u, plane, topLeft) || !CornerOnPlane(eye, c + r + u, plane, topRight) ||
        !CornerOnPlane(eye, c + r - u, plane, bottomRight) ||
        !CornerOnPlane(eye, c - r - u, plane, bottomLeft))
        return false;
    const Vec3 right = player_->GetTransform().Right();
    // Squaring drops the sign of the axis, so right (-1,0,0) becomes (1,0,0) and the dot product
    // reads the plain world x. `Framed` must use the same weights for the numbers to be
    // comparable.
    out.weights = right * right;
    const float a = glm::dot(topLeft, out.weights);
    const float b = glm::dot(topRight, out.weights);
    out.lo = std::min(a, b);
    out.hi = std::max(a, b);
    out.bottom = bottomLeft.y;
    out.top = topLeft.y;
    return true;
}

// Touching an edge is not a fit. With lo 2 and hi 6, a body centred at 4 with half width 1.5 spans
// 2.5 to 5.5 and fits; half width 2 reaches both edges and fails.
bool Gate::Framed(const Outline& outline) const {
    const Bounds body = playerRenderer_->Bounds();
    const Vec3 p = body.Center();
    const Vec3 f = body.Extents();
    const float middle = glm::dot(p, outline.weights);
    const float half = glm::dot(f, outline.weights);
    return StrictlyBetween(middle - half, outline.lo, outline.hi) &&
           StrictlyBetween(middle + half, outline.lo, outline.hi) &&
           StrictlyBetween(p.y - f.y, outline.bottom, outline.top) &&
           StrictlyBetween(p.y + f.y, outline.bottom, outline.top);
}

void Gate::Pass() {
    passed = true;
    EnablePlayerBehavior(false);
    for (const Ref<SceneObject>& object : objectsToDisable) {
        if (SceneObject* target = object.Get()) target->SetActive(false);
    }
    Start(Carry());
}

void Gate::PullPlayer() {
    SceneObject* target = transport_.Get();
    if (!target) return;
    Transform& player = player_->GetTransform();
    const Vec3 goal = target->GetTransform().Position();
    if (smoothTime < 0) {
        player.SetPosition(goal);
    } else {
        player.SetPosition(SmoothDamp(player.Position(), goal, velocity_, smoothTime, Time::DeltaTime()));
    }
}

// The release is timed from the start of the pull: with both times at 1, the pull begins about one
// second after the pass and control returns about a second later.
Routine Gate::Carry() {
    co_await Seconds(transportDelay);
    transport = true;
    Start(Release());
}

Routine Gate::Release() {
    if (smoothTime < 0) co_return;
    co_await Seconds(smoothTime);
    SceneObject* target = transport_.Get();
    // Smoothing approaches its goal gradually, so the remaining distance is closed here before the
    // controls come back.
    if (player_ && target) player_->GetTransform().SetPosition(target->GetTransform().Position());
    EnablePlayerBehavior(true);
}

void Gate::EnablePlayerBehavior(bool enable) {
    if (!player_) return;
    if (QuilloController* controller = playerController_.Get()) {
        if (enable) {
            controller->CollisionsOn();
        } else {
            controller->CollisionsOff();
        }
        controller->GravityActive(enable);
        controller->SetEnabled(enable);
    }
    if (CharacterBehavior* behavior = playerBehavior_.Get()) {
        behavior->SetHorizontalMove(0);
        behavior->SetVerticalMove(0);
        behavior->SetEnabled(enable);
    }
    if (PlayerBounds* bounds = playerBounds_.Get()) bounds->SetEnabled(enable);
    if (InputManager* input = InputManager::Instance()) input->ForbidInput = !enable;
    if (GameManager* game = GameManager::Instance()) game->CanMove = enable;
    if (!disableTargetFollow) return;
    if (Camera* camera = Camera::Main()) {
        if (auto* follow = camera->GetComponent<FollowTarget>()) follow->SetEnabled(enable);
    }
}

void Gate::onPlayerRespawnInThisCheckpoint(CheckPoint* /*checkpoint*/, CharacterBehavior* /*player*/) {
    // Clearing `transport` matters as much as `passed`: left set, the next step would pull the
    // respawned player away to "Transport". The portal switches the gate off, hence the enabling
    // as well.
    passed = false;
    transport = false;
    SetEnabled(true);
}

}  // namespace sl
