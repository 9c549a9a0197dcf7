#pragma once
/// Position, rotation and scale of a scene object relative to its parent.
/// Axes come from rotation alone; points go through the full matrix, so negative scale
/// (mirrored parents) moves points but never flips what `Right`, `Up` and `Forward` say.

#include <cstdint>
#include <vector>

#include "platform/math/types.h"

namespace sl {

class SceneObject;

/// Told when the world placement of a watched object changes (its own or an ancestor's).
class TransformWatcher {
public:
    virtual void OnTransformChanged() = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }
    Transform* Parent() const;

    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat r);
    void SetLocalScale(Vec3 s);
    void SetLocalPositionAndRotation(Vec3 p, Quat r);
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);

    Vec3 Position() const;
    Quat Rotation() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat r);
    void SetPositionAndRotation(Vec3 p, Quat r);
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    /// Product of the scales up the hierarchy, signs included.
    Vec3 LossyScale() const;

    Vec3 Right() const;
    Vec3 Up() const;
    Vec3 Forward() const;
    /// Turns so that forward points along `forward`.
    void SetForward(Vec3 forward);

    const Mat4& LocalToWorld() const;
    /// Changes whenever the world placement may have, and is never the same for two placements
    /// in a run, whichever objects they belong to: what is kept from a placement needs only it.
    std::uint64_t Placement() const { return placement_; }
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    /// Rotation only.
    Vec3 TransformDirection(Vec3 d) const;
    Vec3 InverseTransformDirection(Vec3 d) const;
    /// Rotation and scale, no translation.
    Vec3 TransformVector(Vec3 v) const;
    Vec3 InverseTransformVector(Vec3 v) const;

    void Translate(Vec3 delta, bool worldSpace = false);
    /// Turns by Euler degrees, about local axes unless `worldSpace`.
    void Rotate(Vec3 degrees, bool worldSpace = false);
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    void LookAt(Vec3 target, Vec3 up = axis::kUp);

    /// Re-reads the placement that `parent` would give, keeping this world pose (for re-parenting).
    void KeepWorldUnder(const Transform* parent, const Mat4& oldWorld, Quat oldRotation);

    void AddWatcher(TransformWatcher* watcher);
    void RemoveWatcher(TransformWatcher* watcher);
    /// Marks this subtree's world placement stale and tells watchers; called by the hierarchy.
    void Invalidate();

private:
    static std::uint64_t NextPlacement();
    void Clean() const;

    SceneObject& owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    std::uint64_t placement_ = NextPlacement();
    std::vector<TransformWatcher*> watchers_;
};

}  // namespace sl
