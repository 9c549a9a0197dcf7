#pragma once
/// Makes a projection object solid only while the camera looks along one of its allowed
/// directions; otherwise its projection, its own box and the player's proxy box are off, so the
/// player neither stands on it nor bumps into it. Switched off, it leaves the object solid.

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class BoxCollider;
class PseudoPerspective;
template <class T>
class TypeInfo;

class ConditionCollider : public Component {
public:
    /// The camera's forward axis must agree with an allowed direction beyond this.
    static constexpr float kViewAlignment = 0.95f;

    static void Describe(TypeInfo<ConditionCollider>& type);

    std::vector<Vec3> AllowDirections;

    /// Switches the projection, the own box and the player's proxy together; nothing without a
    /// projection component.
    void enableCollider(bool enable);

protected:
    void OnWake() override;
    void OnStep() override;
    void OnDisable() override;

private:
    bool ViewAllowed(Vec3 forward) const;

    Ref<PseudoPerspective> perspective_;
    Ref<BoxCollider> collider_;
};

}  // namespace sl
