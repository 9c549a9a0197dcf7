/*
 * Refits one collider as the view changes, so that it covers at the player's depth what the object
 * covers on screen. Waking sorts the object into a kind, records the collider's first shape and
 * picks or builds the collider to refit. After that UpdateInternal chooses between the first
 * shape, a sweep along the view axis and a projection onto the player's depth. Two flags steer it:
 * rotation events pause and resume it, and being drawn by the culling camera is what allows more
 * than the first shape.
 */
#include "perspective/pseudo_perspective_v2.h"

#include <algorithm>
#include <cmath>

#include "perspective/camera/touch_orbit.h"
#include "perspective/projection_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

constexpr int kAxisX = 0;
constexpr int kAxisZ = 2;
/// Height of a capsule in its initial shape.
constexpr float kInitialCapsuleHeight = 1;

/// Where the ray from `origin` through `p` meets the plane at `depth` along `forward`; `p` when
/// it does not meet it ahead.
Vec3 OntoPlane(Vec3 origin, Vec3 forward, float depth, Vec3 p) {
    const Vec3 dir = p - origin;
    const float along = glm::dot(dir, forward);
    if (along == 0) return p;
    // With `origin` at 0, `forward` along z and `depth` 10, p = (2, 0, 5) gives t = 2 and the
    // point (4, 0, 10). A `t` of 0 or less gives back `p`.
    const float t = depth / along;
    return t > 0 ? origin + dir * t : p;
}

bool IsQuarterTurn(float degrees) {
    return degrees == 90 || degrees == 270;
}

}  // namespace

void PseudoPerspective_V2::Describe(TypeInfo<PseudoPerspective_V2>& type) {
    type.Field("MaxColliderDepth", &PseudoPerspective_V2::MaxColliderDepth)
        .Field("UseChildRenderer", &PseudoPerspective_V2::UseChildRenderer)
        .Field("IgnorePlayer", &PseudoPerspective_V2::IgnorePlayer)
        .Field("BoundScale", &PseudoPerspective_V2::BoundScale);
}

sl::Collider* PseudoPerspective_V2::Collider() const {
    return collider_.Get();
}

void PseudoPerspective_V2::OnWake() {
    Classify();
    FindPlayer();
}

// The first matching branch wins, so a ladder with a controller is still a ladder. The first shape
// is recorded before the branches because MakePlayerProxy copies it.
void PseudoPerspective_V2::Classify() {
    SceneObject& self = Object();
    sl::Collider* own = GetComponent<sl::Collider>();
    if (!own) own = &self.AddComponent<BoxCollider>();
    if (auto* box = dynamic_cast<BoxCollider*>(own)) {
        centerOriginalCollider_ = box->Center();
        sizeOriginalCollider_ = box->Size();
    } else {
        // Any collider that is not a box counts as a sphere; one that is neither keeps the default
        // centre 0 and radius 0.5.
        isSphere_ = true;
        if (auto* sphere = dynamic_cast<SphereCollider*>(own)) {
            centerOriginalCollider_ = sphere->Center();
            radiusOriginalCollider_ = sphere->Radius();
        }
    }

    const std::string& layer = Engine::Current().Layers().Name(self.Layer());
    if (self.CompareTag("Ladder")) {
        bPlatform_ = true;
        collider_ = own;
        renderer_ = GetComponent<sl::Renderer>();
        own->SetIsTrigger(true);
    } else if (GetComponent<QuilloController>()) {
        bChr_ = true;
        renderer_ = self.GetComponentInChildren<sl::Renderer>(true);
        collider_ = GetComponent<BoxCollider>();
    } else if (layer == "Platforms") {
        bPlatform_ = true;
        renderer_ = UseChildRenderer && self.ChildCount() > 0 ? self.Child(0).GetComponent<sl::Renderer>()
                                                              : GetComponent<sl::Renderer>();
        // With IgnorePlayer set, `collider_` stays null, so the object's own collider is never
        // reshaped.
        if (!IgnorePlayer) MakePlayerProxy(layer + "Proxy");
    } else {
        bPlatform_ = self.CompareTag("KillOnTouch");
        collider_ = own;
        renderer_ = GetComponent<sl::Renderer>();
        own->SetIsTrigger(true);
    }
}

void PseudoPerspective_V2::MakePlayerProxy(const std::string& layerName) {
    int layer = Engine::Current().Layers().Index(layerName);
    if (layer < 0) {
        log::Warn("{}: no layer \"{}\" for a proxy; it takes the object's layer", Object().Path(), layerName);
        layer = Object().Layer();
    }
    SceneObject& proxy = Engine::Current().CreateObject("Player");
    proxy.SetTag("ColliderProxy");
    proxy.SetLayer(layer);
    proxy.SetParent(&Object(), false);
    proxy.GetTransform().SetLocalPosition(Vec3(0));
    proxy.GetTransform().SetLocalScale(Vec3(1));
    if (isSphere_) {
        auto& capsule = proxy.AddComponent<CapsuleCollider>();
        capsule.SetCenter(centerOriginalCollider_);
        capsule.SetRadius(radiusOriginalCollider_);
        capsule.SetHeight(kInitialCapsuleHeight);
        // Set before the axis call, since SetCapsuleAxis works on `collider_`.
        collider_ = &capsule;
        if (Camera* main = ProjectionView::MainCamera()) SetCapsuleAxis(main->GetTransform().Forward());
    } else {
        auto& box = proxy.AddComponent<BoxCollider>();
        box.SetCenter(centerOriginalCollider_);
        box.SetSize(sizeOriginalCollider_);
        collider_ = &box;
    }
    collider_->SetIsTrigger(true);
}

void PseudoPerspective_V2::FindPlayer() {
    SceneObject* player = Engine::Current().FindWithTag("Player");
    player_ = player;
    playerController_ = player ? QuilloController::GetController(&player->GetTransform()) : nullptr;
}

void PseudoPerspective_V2::OnEnable() {
    Camera* main = ProjectionView::MainCamera();
    // Kept so that OnDisable detaches from this same orbit even if the main camera has changed by
    // then.
    orbit_ = main ? main->GetComponent<TouchOrbit>() : nullptr;
    if (TouchOrbit* orbit = orbit_.Get()) {
        orbit->OnRotationStarted.Add(this, &PseudoPerspective_V2::OnRotationStarted);
        orbit->OnDirChanged.Add(this, &PseudoPerspective_V2::OnDirChanged);
    }
}

void PseudoPerspective_V2::OnDisable() {
    if (TouchOrbit* orbit = orbit_.Get()) {
        orbit->OnRotationStarted.RemoveAll(*this);
        orbit->OnDirChanged.RemoveAll(*this);
    }
    orbit_ = nullptr;
}

void PseudoPerspective_V2::OnRotationStarted() {
    updateEnable_ = false;
}

// Ends the pause begun by OnRotationStarted. Platforms refit at once, unless this frame has
// already had its update; other kinds wait for a step.
void PseudoPerspective_V2::OnDirChanged() {
    updateEnable_ = true;
    if (bPlatform_) UpdateInternal();
}

// The flag lasts for one completed update: UpdateInternal clears it at its end, so the culling
// camera must draw the object again before the next fit.
void PseudoPerspective_V2::OnWillRenderObject() {
    const Camera* current = Camera::Current();
    if (current && current->Object().Name() == "CullingCam") isVisible_ = true;
}

void PseudoPerspective_V2::OnStep() {
    UpdateInternal();
}

void PseudoPerspective_V2::UpdateInternal() {
    const std::int64_t frame = Time::FrameCount();
    if (frameId_ == frame) return;
    frameId_ = frame;
    if (!updateEnable_) return;

    if (!isVisible_) {
        SetInitialShape();
        return;
    }
    if (!player_) FindPlayer();
    SceneObject* player = player_.Get();
    if (!player) return;
    if (bPlatform_) {
        if (!IgnorePlayer) {
            QuilloController* pc = playerController_.Get();
            if (pc && pc->StandingOn() == &Object()) {
                SetDeepShape();
            } else {
                SetProjectedShape(*player);
            }
        }
    } else {
        if (bChr_ && &Object() == player) SetDeepShape();
        SetProjectedShape(*player);
    }
    isVisible_ = false;
}

// Compares only x and z, so the view's tilt does not matter: (0.6, 0, 0.8) picks z, and a tie
// picks x.
void PseudoPerspective_V2::SetCapsuleAxis(Vec3 forward) {
    auto* capsule = dynamic_cast<CapsuleCollider*>(collider_.Get());
    if (!capsule) return;
    capsule->SetDirection(std::abs(forward.z) > std::abs(forward.x) ? kAxisZ : kAxisX);
}

void PseudoPerspective_V2::SetInitialShape() {
    sl::Collider* collider = collider_.Get();
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
        box->SetCenter(centerOriginalCollider_);
        box->SetSize(sizeOriginalCollider_);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
        capsule->SetCenter(centerOriginalCollider_);
        capsule->SetRadius(radiusOriginalCollider_);
        capsule->SetHeight(kInitialCapsuleHeight);
    }
}

// Keeps the recorded extent across the view and replaces the one along it with MaxColliderDepth:
// on an unturned, unscaled object, (2, 3, 4) seen along z becomes (2, 3, 100000).
void PseudoPerspective_V2::SetDeepShape() {
    Camera* main = ProjectionView::MainCamera();
    sl::Collider* collider = collider_.Get();
    if (!main || !collider) return;
    const Vec3 forward = main->GetTransform().Forward();
    const Vec3 f = SnappedAbsoluteAxis(forward);
    if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
        capsule->SetCenter(centerOriginalCollider_);
        capsule->SetRadius(radiusOriginalCollider_);
        capsule->SetHeight(MaxColliderDepth);
        SetCapsuleAxis(forward);
        return;
    }
    auto* box = dynamic_cast<BoxCollider*>(collider);
    if (!box) return;
    const Transform& tm = GetTransform();
    const bool quarter = bPlatform_ && IsQuarterTurn(tm.EulerAngles().y);
    Vec3 m = Vec3(1) - f;
    // A quarter turn lays local z along world x. For size (2, 3, 4) seen along z, the swapped mask
    // is (0, 1, 1), the product (0, 3, 4), and the second swap gives (4, 3, 0) in world axes.
    if (quarter) std::swap(m.x, m.z);
    Vec3 size = sizeOriginalCollider_ * m;
    if (quarter) std::swap(size.x, size.z);
    size += f * MaxColliderDepth;
    size = bPlatform_ ? tm.InverseTransformDirection(size) : tm.InverseTransformVector(size);
    box->SetCenter(centerOriginalCollider_);
    box->SetSize(glm::abs(size));
}

// Scales the object's outline from the camera until it lies at the walker's depth, then gives it
// the full depth along the view.
void PseudoPerspective_V2::SetProjectedShape(SceneObject& walker) {
    Camera* main = ProjectionView::MainCamera();
    sl::Collider* collider = collider_.Get();
    sl::Renderer* renderer = renderer_.Get();
    SceneObject* goal = ProjectionView::GoalPose();
    if (!main || !collider) return;
    // Without perspective the outline has one size at every depth, so a sweep is enough. It needs
    // neither renderer nor goal pose, hence the place before their test.
    if (main->Orthographic()) {
        SetDeepShape();
        return;
    }
    if (!renderer || !goal) return;

    const Vec3 p = goal->GetTransform().Position();
    const Vec3 f = goal->GetTransform().Forward();
    const Bounds raw = renderer->Bounds();
    const Bounds b(raw.Center(), raw.Size() * BoundScale);
    const float d1 = ViewDepth(b.Min(), p, f);
    const float d2 = ViewDepth(b.Max(), p, f);
    const float dw = ViewDepth(walker.GetTransform().Position(), p, f);
    const float nearClip = main->NearClipPlane();
    const float farClip = main->FarClipPlane();
    const float lo = std::min(d1, d2);
    const float hi = std::max(d1, d2);
    // A platform that spans the walker's depth needs no projecting: at depths 10 to 14 with the
    // walker at 12 it takes its first shape. At exactly 10 it is still projected.
    if ((d1 <= nearClip && d2 <= nearClip) || (d1 > farClip && d2 > farClip) ||
        (bPlatform_ && dw > lo && dw < hi)) {
        SetInitialShape();
        return;
    }

    const Transform& camTm = main->GetTransform();
    const Vec3 r = camTm.Right();
    const Vec3 u = camTm.Up();
    const Vec3 axisR = SnappedAbsoluteAxis(r);
    const Vec3 axisU = SnappedAbsoluteAxis(u);
    const Vec3 axisF = SnappedAbsoluteAxis(f);
    const Vec3 eR = b.Extents() * axisR;
    const Vec3 eU = b.Extents() * axisU;
    const Vec3 c0 = b.Center() * (axisR + axisU);
    // `c0` lacks the part along the view; `base` adds the camera's place on that axis and the
    // depth of the nearest face. For depths 10 to 14, a walker at 5 picks 10 and one at 20 picks
    // 14.
    const Vec3 base = p * axisF + std::clamp(dw, lo, hi) * f;

    // With the camera at the origin looking along z, the face at 10 and the walker at 5, corners
    // at x = -1 and 1 move to -0.5 and 0.5, so the width halves.
    const Vec3 topLeft = OntoPlane(p, f, dw, c0 - eR + eU + base);
    const Vec3 topRight = OntoPlane(p, f, dw, c0 + eR + eU + base);
    const Vec3 bottomRight = OntoPlane(p, f, dw, c0 + eR - eU + base);
    const Vec3 bottomLeft = OntoPlane(p, f, dw, c0 - eR - eU + base);
    const Vec3 center = (topLeft + topRight + bottomRight + bottomLeft) / 4.0f;
    const Vec3 size = std::abs(glm::dot(topRight - topLeft, r)) * axisR +
                      std::abs(glm::dot(topRight - bottomRight, u)) * axisU + axisF * MaxColliderDepth;

    const Transform& tm = GetTransform();
    const Vec3 localCenter = tm.InverseTransformPoint(center);
    const Vec3 localSize = glm::abs(tm.InverseTransformVector(size));
    if (auto* box = dynamic_cast<BoxCollider*>(collider)) {
        box->SetCenter(localCenter);
        box->SetSize(localSize);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(collider)) {
        capsule->SetCenter(localCenter);
        // A local size of (2, 3, 100000) gives radius 1 and height 100000: the thinnest side
        // limits the width and the longest sets the length.
        capsule->SetRadius(std::min({localSize.x, localSize.y, localSize.z}) / 2);
        capsule->SetHeight(std::max({localSize.x, localSize.y, localSize.z}));
        SetCapsuleAxis(f);
    }
}

}  // namespace sl
