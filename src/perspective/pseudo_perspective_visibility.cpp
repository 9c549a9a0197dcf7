#include "core/level_manager.h"
#include "mechanisms/mirror/mirror.h"
#include "perspective/projection_view.h"
#include "perspective/pseudo_perspective.h"
#include "platform/math/plane.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene_object.h"

namespace sl {
namespace {

constexpr const char* kVolumeTag = "CullingCam";

bool IsVolume(const Collider& other) {
    return other.Object().CompareTag(kVolumeTag);
}

}  // namespace

// Contacts with the visibility volume.

void PseudoPerspective::OnTriggerEnter(sl::Collider& other) {
    if (IsVolume(other)) OnVolumeContact();
}

void PseudoPerspective::OnTriggerStay(sl::Collider& other) {
    if (IsVolume(other)) OnVolumeContact();
}

void PseudoPerspective::OnVolumeContact() {
    // Written only on a change: thousands stay in view each step, and a written line must go
    // back to memory.
    if (!isVisible_) isVisible_ = true;
    if (isMirrored_ && Mirror::Active()) {
        CheckMirrorVisibility();
        SetEnabled(isMirroredVisible_);
    } else {
        SetEnabled(true);
    }
}

void PseudoPerspective::OnTriggerExit(sl::Collider& other) {
    if (!IsVolume(other)) return;
    if (isMirrored_ && Mirror::Active()) isMirroredVisible_ = false;
    isVisible_ = false;
    if (!HasWalkersStanding()) SetEnabled(false);
}

// Render visibility, under update culling.

void PseudoPerspective::OnBecameVisible() {
    LevelManager* level = ProjectionView::Level();
    if ((!level || level->UseUpdateCulling) && !Enabled()) SetEnabled(true);
}

void PseudoPerspective::OnBecameInvisible() {
    LevelManager* level = ProjectionView::Level();
    if (!level || !level->UseUpdateCulling || !Enabled()) return;
    if (BoundSelf().Intersects(level->LevelBounds)) return;
    if (!HasWalkersStanding()) SetEnabled(false);
}

// Mirror-world copies.

void PseudoPerspective::CheckMirrorVisibility() {
    Mirror* mirror = Mirror::Active();
    BoxCollider* self = colliderSelf_.Get();
    if (!mirror || !self) return;
    const Bounds b = self->Bounds();
    const Plane plane = mirror->MirrorPlane();
    if (plane.GetSide(b.Min()) && plane.GetSide(b.Max())) {
        isMirroredVisible_ = false;
        return;
    }
    isMirroredVisible_ = true;
    SetupMirroredCollider();
}

void PseudoPerspective::SetupMirroredCollider() {
    Mirror* mirror = Mirror::Active();
    BoxCollider* self = colliderSelf_.Get();
    // A parked mirror waits beside the parked reflected world: clipping against it would move the
    // hosts' boxes out of the level.
    if (!mirror || !mirror->IsPlaced() || !self) return;
    for (const Ref<PseudoPerspective>& listed : *sPseudoPerspectiveInMirrors) {
        if (listed.Get() == this) return;
    }

    SetProxiesOn(true);
    const Plane plane = mirror->MirrorPlane();
    Vec3 lo = self->Bounds().Min();
    Vec3 hi = self->Bounds().Max();
    if (plane.GetSide(lo) != plane.GetSide(hi)) {
        if (plane.GetSide(lo)) {
            lo = plane.ClosestPointOnPlane(lo);
        } else if (plane.GetSide(hi)) {
            hi = plane.ClosestPointOnPlane(hi);
        }
    }
    const Bounds b = Bounds::FromMinMax(lo, hi);
    const Transform& tm = GetTransform();
    self->SetCenter(tm.InverseTransformPoint(b.Center()));
    self->SetSize(glm::abs(tm.InverseTransformVector(b.Size())));

    PseudoPerspective* host = mirrorHost_.Get();
    BoxCollider* hostBox = host ? host->colliderSelf_.Get() : nullptr;
    if (hostBox) {
        const Vec3 reflected = b.Center() - 2.0f * plane.GetDistanceToPoint(b.Center()) * plane.Normal();
        const Transform& hostTm = host->GetTransform();
        hostBox->SetCenter(hostTm.InverseTransformPoint(reflected));
        hostBox->SetSize(glm::abs(hostTm.InverseTransformVector(b.Size())));
    }
    sPseudoPerspectiveInMirrors->push_back(this);
}

void PseudoPerspective::RestoreMirroredCollider() {
    // A host may itself be a copy; the chain ends at the first component without one. The walk is
    // bounded so that a cycle in level data cannot hang it.
    PseudoPerspective* current = this;
    for (std::size_t steps = 0; current && steps <= sPseudoPerspectiveDict->size(); ++steps) {
        BoxCollider* self = current->colliderSelf_.Get();
        if (!self) return;
        self->SetCenter(current->centerOriginalCollider_);
        self->SetSize(current->sizeOriginalCollider_);
        current = current->mirrorHost_.Get();
    }
}

void PseudoPerspective::RestoreAllMirrored() {
    if (sPseudoPerspectiveInMirrors->empty()) return;
    for (const Ref<PseudoPerspective>& copy : *sPseudoPerspectiveInMirrors) {
        if (PseudoPerspective* live = copy.Get()) live->RestoreMirroredCollider();
    }
    sPseudoPerspectiveInMirrors->clear();
}

}  // namespace sl
