#pragma once
/// A pushable box that never turns and never keeps momentum. It freezes (turns kinematic) while
/// the camera orbits and whenever the camera looks along the block's forward axis, where a push
/// would move it along the view; only a `BlockActivator` frees it again.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
class Rigidbody;
class TouchOrbit;
template <class T>
class TypeInfo;

class Block final : public Component {
public:
    /// Looking along the block's forward axis beyond this freezes it.
    static constexpr float kViewAlignment = 0.95f;

    static void Describe(TypeInfo<Block>& type);

    /// A collider that the block's own collider never collides with.
    Ref<Collider> ForPlayerCollider;

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnStep() override;
    void OnLateStep() override;
    void OnFixedStep() override;

private:
    void HoldRotation();
    bool LookedAlong() const;

    Ref<TouchOrbit> orbit_;
    /// Forgotten for good once the block is disabled.
    Ref<Rigidbody> rb_;
    Vec3 eulerAngles_{0.0f, 90.0f, 0.0f};
};

}  // namespace sl
