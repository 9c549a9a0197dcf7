#pragma once
/// Hit points of a level character or prop; damage to zero is the givers' business.

#include "platform/scene/component.h"
#include "player/can_take_damage.h"

namespace sl {

class SceneObject;
template <class T>
class TypeInfo;

class Health : public Component, public CanTakeDamage {
public:
    static void Describe(TypeInfo<Health>& type);

    /// Health at start and at every enable.
    int InitialHealth = 1;

    int CurrentHealth() const { return currentHealth_; }
    void TakeDamage(int damage, SceneObject* instigator) override;

protected:
    void OnEnable() override { currentHealth_ = InitialHealth; }

private:
    int currentHealth_ = 1;
};

}  // namespace sl
