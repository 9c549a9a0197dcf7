#pragma once
/// Shows the character's light ports while the character lies wholly in the shadow that this
/// object's box throws from a given light (and the camera looks along `CamDirection`, when set).

#include <array>

#include "mechanisms/light/character_bounds.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class BoxCollider;
class Light;
class SceneObject;
template <class T>
class TypeInfo;

class LightOccluder : public Component {
public:
    /// The camera looks along `CamDirection` above this dot.
    static constexpr float kViewAlignment = 0.9f;

    static void Describe(TypeInfo<LightOccluder>& type);

    /// The light that throws the shadow (its object).
    Ref<SceneObject> LightTm;
    /// Zero: no camera condition.
    Vec3 CamDirection{0.0f};
    float CheckRayDistance = 20.0f;
    /// Switching the ports also switches the head light.
    bool EnableHeadLight = false;

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnStep() override;

private:
    /// Whether the character, with these corners, lies wholly in `box`'s shadow under the
    /// conditions above.
    bool Shaded(const BoxCollider& box, const std::array<Vec3, 8>& corners) const;

    CharacterBounds character_;
    Ref<BoxCollider> colliderSelf_;
    Ref<Light> light_;
};

}  // namespace sl
