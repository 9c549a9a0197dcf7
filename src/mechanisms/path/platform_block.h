#pragma once
/// A block that a moving platform cannot pass. Upward rays from its top find the platform above;
/// a looping or back-and-forth mover turns back, a one-shot mover halts until the block is gone.
/// The block returns to its first pose whenever it is disabled.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"

namespace sl {

class BoxCollider;
class PathMovement;
class QuilloController;
class Rigidbody;
class SceneObject;
template <class T>
class TypeInfo;

class PlatformBlock : public Component {
public:
    static constexpr int kMinRays = 2;

    static void Describe(TypeInfo<PlatformBlock>& type);

    /// The platform guarded; none: any platform the rays hit.
    Ref<SceneObject> Target;
    /// At least 2: the rays span the block's top from edge to edge.
    int NumberOfRays = 5;
    LayerMask PlatformMask;
    /// While free, the body is dynamic.
    bool Movable = true;
    /// Ray length above the block's top.
    float RayLength = 0.1f;

    /// The mover the rays last stopped, until it is let go again.
    PathMovement* HeldMover() const;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

private:
    void RayStep();
    void SetKinematic(bool kinematic);

    Ref<BoxCollider> boxCollider_;
    Ref<Rigidbody> rigidBody_;
    Ref<QuilloController> playerController_;
    bool enableColliderForTarget_ = false;
    Ref<PathMovement> pm_;
    Vec3 orgPosition_{0.0f};
    Quat orgRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool initialized_ = false;
    bool warnedRays_ = false;
};

}  // namespace sl
