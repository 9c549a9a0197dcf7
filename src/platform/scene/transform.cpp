/*
 * Treats the local position, rotation and scale as the source and derives the world matrix and
 * rotation from them on demand. Setters store local values and call Invalidate, which marks the
 * subtree stale and tells watchers; the next world read runs Clean, which freshens the ancestors
 * before this object. World setters convert their argument into the parent's space and end in the
 * local setters. Code that changes a local value must call Invalidate afterwards, or readers keep
 * getting the cached pose.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/rotation.h"
#include "platform/scene/scene_object.h"

namespace sl {

Transform* Transform::Parent() const {
    SceneObject* p = owner_.Parent();
    return p ? &p->GetTransform() : nullptr;
}

// The addition returns the previous value, so the first number is 1. Relaxed order is enough
// because callers need distinct numbers, not an ordering of other memory.
std::uint64_t Transform::NextPlacement() {
    static constinit std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Transform::Clean() const {
    if (!dirty_) return;
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (1, 0, 0), the local point (1, 0, 0) lands at (3, 0, 0).
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    if (const Transform* p = Parent()) {
        world_ = p->LocalToWorld() * local;
        // Composed apart from the matrix, so scale and mirroring stay out of it; normalizing keeps
        // rounding errors from growing down the chain.
        worldRotation_ = glm::normalize(p->Rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::Invalidate() {
    // Only Clean() makes an object fresh, and it freshens the ancestors first; so a stale object
    // has only stale descendants, whose watchers heard of it when they went stale.
    if (dirty_) return;
    dirty_ = true;
    // Set before the watchers run, so a watcher that reads this pose back gets the new one.
    placement_ = NextPlacement();
    for (TransformWatcher* w : watchers_) w->OnTransformChanged();
    for (std::size_t i = 0; i < owner_.ChildCount(); ++i) owner_.Child(i).GetTransform().Invalidate();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Invalidate();
}
void Transform::SetLocalRotation(Quat r) {
    localRotation_ = glm::normalize(r);
    Invalidate();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Invalidate();
}
void Transform::SetLocalPositionAndRotation(Vec3 p, Quat r) {
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
    Invalidate();
}
Vec3 Transform::LocalEulerAngles() const {
    return ToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(Vec3 degrees) {
    SetLocalRotation(FromEuler(degrees));
}

const Mat4& Transform::LocalToWorld() const {
    Clean();
    return world_;
}
Mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vec3 Transform::Position() const {
    return Vec3(LocalToWorld()[3]);
}
Quat Transform::Rotation() const {
    Clean();
    return worldRotation_;
}

void Transform::SetPosition(Vec3 p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? Vec3(parent->WorldToLocal() * Vec4(p, 1)) : p);
}
void Transform::SetRotation(Quat r) {
    const Transform* parent = Parent();
    // With the parent turned 30 degrees and 90 wanted about the same axis, the local rotation
    // becomes 60.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * r : r);
}
// Both parts are converted first and share one Invalidate, so watchers don't see the new position
// with the old rotation.
void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
    const Transform* parent = Parent();
    if (parent) {
        SetLocalPositionAndRotation(Vec3(parent->WorldToLocal() * Vec4(p, 1)),
                                    glm::inverse(parent->Rotation()) * r);
    } else {
        SetLocalPositionAndRotation(p, r);
    }
}
Vec3 Transform::EulerAngles() const {
    return ToEuler(Rotation());
}
void Transform::SetEulerAngles(Vec3 degrees) {
    SetRotation(FromEuler(degrees));
}

// Multiplies axis by axis and ignores rotation between levels: parent (2, 1, 1) and local (-3, 1,
// 1) give (-6, 1, 1).
Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * localScale_ : localScale_;
}

Vec3 Transform::Right() const {
    return sl::Rotate(Rotation(), axis::kRight);
}
Vec3 Transform::Up() const {
    return sl::Rotate(Rotation(), axis::kUp);
}
Vec3 Transform::Forward() const {
    return sl::Rotate(Rotation(), axis::kForward);
}
void Transform::SetForward(Vec3 forward) {
    SetRotation(LookRotation(forward));
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    return Vec3(LocalToWorld() * Vec4(p, 1));
}
Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    return Vec3(WorldToLocal() * Vec4(p, 1));
}
Vec3 Transform::TransformDirection(Vec3 d) const {
    return Rotation() * d;
}
Vec3 Transform::InverseTransformDirection(Vec3 d) const {
    return glm::inverse(Rotation()) * d;
}
Vec3 Transform::TransformVector(Vec3 v) const {
    // A fourth component of 0 cancels the translation column; points use 1 to include it.
    return Vec3(LocalToWorld() * Vec4(v, 0));
}
Vec3 Transform::InverseTransformVector(Vec3 v) const {
    return Vec3(WorldToLocal() * Vec4(v, 0));
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
    // A local delta is turned but not scaled, so its length is in world units even under a scaled
    // parent.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vec3 degrees, bool worldSpace) {
    Quat q = FromEuler(degrees);
    if (worldSpace) {
        SetRotation(q * Rotation());
    } else {
        SetLocalRotation(localRotation_ * q);
    }
}

void Transform::RotateAround(Vec3 point, Vec3 axisDir, float degrees) {
    Quat q = AngleAxis(degrees, axisDir);
    // Turning 180 degrees about the y axis at point (1, 0, 0) takes position (3, 0, 0) to (-1, 0,
    // 0): the offset (2, 0, 0) becomes (-2, 0, 0).
    SetPositionAndRotation(point + q * (Position() - point), q * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - Position();
    // A target at this very position gives no direction, so the rotation stays as it is.
    if (glm::dot(d, d) > 0) SetRotation(LookRotation(d, up));
}

void Transform::KeepWorldUnder(const Transform* parent, const Mat4& oldWorld, Quat oldRotation) {
    if (!parent) {
        localPosition_ = Vec3(oldWorld[3]);
        localRotation_ = oldRotation;
        // Signed scale along this rotation's own axes.
        Mat3 m = Mat3(glm::inverse(glm::mat4_cast(oldRotation)) * oldWorld);
        localScale_ = {m[0][0], m[1][1], m[2][2]};
    } else {
        Mat4 local = parent->WorldToLocal() * oldWorld;
        localPosition_ = Vec3(local[3]);
        localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * oldRotation);
        // Undoing the rotation leaves the scale on the diagonal: world scale 1 under a parent of
        // scale 2 gives 0.5. Shear would sit off the diagonal and is dropped.
        Mat3 m = Mat3(glm::inverse(glm::mat4_cast(localRotation_)) * local);
        localScale_ = {m[0][0], m[1][1], m[2][2]};
    }
    Invalidate();
}

void Transform::AddWatcher(TransformWatcher* watcher) {
    // Watchers hear only of fresh placements going stale; start fresh so the first change is heard.
    Clean();
    watchers_.push_back(watcher);
}
void Transform::RemoveWatcher(TransformWatcher* watcher) {
    // Erases every entry for this watcher. The list holds bare pointers, so a watcher must be
    // removed before it is destroyed.
    std::erase(watchers_, watcher);
}

}  // namespace sl
