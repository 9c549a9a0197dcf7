#pragma once
/// Hit points of a level character or prop. Hits flicker the body and shrink it by health
/// levels; at zero a destroyable body is removed (the player is killed).

#include <vector>

#include "platform/math/color.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"
#include "player/can_take_damage.h"

namespace sl {

template <class T>
class StructInfo;
template <class T>
class TypeInfo;

/// At `health` or below, the body is `scale` times its starting size.
struct ScaleLevel {
    float health = 0.0f;
    float scale = 1.0f;
    static void Describe(StructInfo<ScaleLevel>& info);
};

class Health : public Component, public CanTakeDamage {
public:
    static constexpr int kFlickers = 10;
    static constexpr float kFlickerSpeed = 0.02f;

    static void Describe(TypeInfo<Health>& type);

    /// Health at start and at every enable.
    int InitialHealth = 1;
    bool CanBeDestroyed = false;
    int PointsWhenDestroyed = 0;
    /// Made at the instigator on each hit.
    Ref<SceneObject> HurtEffect;
    /// Made at the body when it is removed.
    Ref<SceneObject> DestroyEffect;
    std::vector<ScaleLevel> ScaleLevels;

    int CurrentHealth() const { return currentHealth_; }
    void SetCurrentHealth(int health);
    void TakeDamage(int damage, SceneObject* instigator) override;
    virtual void DestroyObject();
    /// Blinks the body's colour; runs on the game manager, so a removed body still ends it.
    static Routine Flicker(Ref<Health> self, Color initialColor, Color flickerColor, float flickerSpeed);

protected:
    void OnStart() override;
    void OnEnable() override { currentHealth_ = InitialHealth; }

private:
    void ApplyScaleLevel();

    int currentHealth_ = 1;
    Color initialColor_{1.0f, 1.0f, 1.0f, 1.0f};
    Vec3 initialScale_{1.0f};
    bool isPlayer_ = false;
};

}  // namespace sl
