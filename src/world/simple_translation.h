#pragma once
/// A constant translation of a target along an axis, endless or over a run length after which it
/// turns back (`loop`) or stops. The level manager numbers the movers and saves which ones run.

#include "core/auto_rotate.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
class Transform;
template <class T>
class TypeInfo;

class SimpleTranslation : public Component {
public:
    static void Describe(TypeInfo<SimpleTranslation>& type);

    int Index() const { return index; }
    void SetIndex(int value) { index = value; }

    /// The mover's level object index; the level manager numbers it as the level wakes.
    int index = 0;
    /// The moved object; this component's own object when none is set. Once a set one is gone the
    /// mover does nothing.
    Ref<SceneObject> targetTm;
    Vec3 Axis{0, 0, 1};
    RotationSpaceKind space = RotationSpaceKind::Self;
    /// Units per second; also the rate at which the run length is counted.
    float Speed = 1.0f;
    /// Run length before turning or stopping; below 0 endless.
    float Distance = -1.0f;
    bool loop = false;
    bool restoreWhenDisabled = true;
    bool restoreWhenEnabled = true;

    /// True when it runs its length once and stops (what a restored level counts out at speed).
    bool IsOneShot() const { return !loop && Distance >= 0; }
    Vec3 Velocity() const { return velocity_; }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

    /// None when the set target is gone.
    Transform* Target() const;
    /// Puts the target back at its starting position; the origin counts as none.
    void PutBack();

    Vec3 velocity_{0};
    float distanceCount_ = 0;
    Vec3 startPosition_{0};
};

}  // namespace sl
