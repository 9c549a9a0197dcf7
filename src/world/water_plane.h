#pragma once
/// The level's large water surface: it moves toward its target height, which it keeps in the
/// store, and drowns the player once it climbs past the player's middle.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class QuilloController;
template <class T>
class TypeInfo;

class WaterPlane : public Component {
public:
    static void Describe(TypeInfo<WaterPlane>& type);

    /// Drowning height as a share of the player's proxy height above its bottom.
    float Ratio = 0.5f;
    /// Units a second toward the target.
    float MoveSpeed = 1.0f;
    /// World height the surface moves to.
    float TargetLevel = 0.0f;

    /// Sets the target and stores it under "WaterLevel".
    void SetTargetLevel(float level);

protected:
    void OnStart() override;
    void OnStep() override;

private:
    void Drown();
    void MoveToTarget();

    Ref<QuilloController> player_;
};

}  // namespace sl
