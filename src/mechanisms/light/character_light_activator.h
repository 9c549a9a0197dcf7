#pragma once
/// Lights the character's head port while, seen from the camera, the character is wholly hidden
/// behind this object's box (and the camera looks along `CamDirection`, when one is set).

#include "mechanisms/light/character_bounds.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class BoxCollider;
template <class T>
class TypeInfo;

class CharacterLightActivator : public Component {
public:
    /// Rays from the camera towards the character's corners reach this far.
    static constexpr float kRayLength = 20.0f;
    /// The camera looks along `CamDirection` above this dot.
    static constexpr float kViewAlignment = 0.9f;

    static void Describe(TypeInfo<CharacterLightActivator>& type);

    /// Zero: no camera condition.
    Vec3 CamDirection{0.0f};

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnStep() override;

private:
    CharacterBounds character_;
    Ref<BoxCollider> colliderSelf_;
};

}  // namespace sl
