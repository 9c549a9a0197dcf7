#pragma once
/// The reference mass of a pushable body, from which its mass follows its depth in view: a body
/// deeper than the player looks bigger than it is and gets lighter, a nearer one heavier, by the
/// square of the depth ratio.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Rigidbody;
class SceneObject;
template <class T>
class TypeInfo;

class MassModifier : public Component {
public:
    /// Ratios within this of the centre count as 1, so bodies beside the player keep their mass.
    static constexpr float kRatioCentre = 0.99f;
    static constexpr float kRatioBand = 0.01f;

    static void Describe(TypeInfo<MassModifier>& type);

    float MassOrg() const { return massOrg_; }
    void SetMassOrg(float mass) { massOrg_ = mass; }

protected:
    void OnWake() override;
    void OnLateStep() override;

private:
    float massOrg_ = 1.0f;
    Ref<SceneObject> player_;
    Ref<Rigidbody> rb_;
};

}  // namespace sl
