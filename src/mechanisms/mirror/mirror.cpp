#include "mechanisms/mirror/mirror.h"

#include "perspective/pseudo_perspective.h"
#include "platform/physics/collider.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace sl {

namespace {
RunWide<Ref<Mirror>> sInstance;
}  // namespace

Mirror* Mirror::Instance() {
    return sInstance->Get();
}

Mirror* Mirror::Active() {
    Mirror* mirror = Instance();
    return mirror && mirror->IsActiveAndEnabled() ? mirror : nullptr;
}

Plane Mirror::MirrorPlane() const {
    const Transform& t = GetTransform();
    return Plane(t.Forward(), t.Position());
}

void Mirror::SetJustPlaced(bool placed) {
    justPlaced_ = placed;
    if (placed) PseudoPerspective::RestoreAllMirrored();
}

void Mirror::SetJustFlipped(bool flipped) {
    justFlipped_ = flipped;
    if (flipped) PseudoPerspective::RestoreAllMirrored();
}

void Mirror::OnWake() {
    *sInstance = this;
}

void Mirror::OnDisable() {
    PseudoPerspective::RestoreAllMirrored();
}

void Mirror::OnDestroy() {
    if (sInstance->Get() == this) *sInstance = nullptr;
}

void Mirror::Describe(TypeInfo<Mirror>& type) {
    type.Field("ColliderMirror", &Mirror::ColliderMirror)
        .Field("CollidersMirroredRootGo", &Mirror::CollidersMirroredRootGo)
        .Property("JustPlaced", &Mirror::JustPlaced, &Mirror::SetJustPlaced)
        .Property("JustFlipped", &Mirror::JustFlipped, &Mirror::SetJustFlipped);
}

}  // namespace sl
