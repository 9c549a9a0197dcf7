#pragma once
/// A volume that makes a walker entering it jump, as if from the ground, optionally to a height
/// of its own for that one jump; by default only once for the zone's life.

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace sl {

class Collider;
template <class T>
class TypeInfo;

class JumpZone : public Component {
public:
    static void Describe(TypeInfo<JumpZone>& type);

    bool OnlyOnce = true;
    /// Negative: the character's own jump height.
    float jumpHeight = -1.0f;
    Color debugColor{0.0f, 1.0f, 0.0f, 0.2f};

    bool IsApplied() const { return isApplied_; }

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    bool isApplied_ = false;
};

}  // namespace sl
