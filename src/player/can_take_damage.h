#pragma once
/// Something that health damage can reach.

namespace sl {

class SceneObject;

class CanTakeDamage {
public:
    virtual ~CanTakeDamage() = default;
    virtual void TakeDamage(int damage, SceneObject* instigator) = 0;
};

}  // namespace sl
