#pragma once
/// The man's automatic walk in the early office stages: a constant sideways walk along the
/// camera's right axis that ends at a limit marker, or, with `StopMovement`, standing still
/// looking at a target.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
class ThirdPersonCharacter;
template <class T>
class TypeInfo;

class ThirdPersonUserControl final : public Component {
public:
    /// The camera whose right axis gives the walk; the main camera's object when unset at start.
    Ref<SceneObject> cam;
    /// Halves the move.
    bool walkByDefault = false;
    /// What the man looks at while stopped.
    Ref<SceneObject> lookAtTarget;
    bool StopMovement = false;
    /// 0: as `AutoSpeed` says; above 0 only toward camera right; below 0 only toward camera left.
    int DirectionLimit = 0;
    /// The sideways amount, negative to the left.
    float AutoSpeed = 0.5f;
    Ref<SceneObject> LeftLimit;
    Ref<SceneObject> RightLimit;

    static void Describe(TypeInfo<ThirdPersonUserControl>& type);

private:
    void OnStart() override;
    void OnStep() override;
    void OnFixedStep() override;
    void OnDisable() override;
    float SidewaysAmount() const;
    bool AtLimit(float h) const;
    /// 100 units ahead along the man's facing.
    Vec3 AheadPoint() const;

    Ref<ThirdPersonCharacter> character_;
};

}  // namespace sl
