#pragma once
/// Scales a target once, from its scale at waking to `TargetScale` over `Duration`, then fires its
/// trigger array and switches itself off. A later re-enable does not run it again.

#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;

class AutoScale final : public Component {
public:
    static constexpr float kIdle = -1;

    /// This component's own object when none is set; once a set one is gone, nothing is scaled.
    Ref<SceneObject> Target;
    Vec3 TargetScale{1};
    float Duration = 1;
    std::vector<Ref<SceneObject>> triggersWhenFinished;

    static void Describe(TypeInfo<AutoScale>& type) {
        type.Field("Target", &AutoScale::Target)
            .Field("TargetScale", &AutoScale::TargetScale)
            .Field("Duration", &AutoScale::Duration)
            .Field("triggersWhenFinished", &AutoScale::triggersWhenFinished);
    }

    /// -1 while idle, else seconds since it began.
    float RunningTime() const { return time_; }

private:
    void OnWake() override;
    void OnStart() override { time_ = 0; }
    void OnStep() override;

    /// None when the set target is gone.
    SceneObject* Scaled() const;

    float time_ = kIdle;
    Vec3 startScale_{1};
};

}  // namespace sl
