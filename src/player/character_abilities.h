#pragma once
/// Optional abilities beside the character on its object, and the optional camera controller on
/// the main camera. The character and the input manager only call them when present; these
/// bases do nothing, so a level may carry them as markers.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class CameraController : public Component {
public:
    static void Describe(TypeInfo<CameraController>& type) {}

    virtual void LookUp() {}
    virtual void LookDown() {}
    virtual void ResetLookUpDown() {}
    virtual void Shake(Vec3 shake) {}
};

class CharacterJetpack : public Component {
public:
    static void Describe(TypeInfo<CharacterJetpack>& type) {}

    virtual void JetpackStart() {}
    virtual void JetpackStop() {}
    /// The visual that turns with the character, or none.
    virtual SceneObject* Visual() const { return nullptr; }
};

class CharacterShoot : public Component {
public:
    static void Describe(TypeInfo<CharacterShoot>& type) {}

    virtual void SetHorizontalMove(float value) {}
    virtual void SetVerticalMove(float value) {}
    virtual void ShootOnce() {}
    virtual void ShootStart() {}
    virtual void ShootStop() {}
    virtual void Flip() {}
};

class CharacterMelee : public Component {
public:
    static void Describe(TypeInfo<CharacterMelee>& type) {}

    virtual void Melee() {}
};

}  // namespace sl
