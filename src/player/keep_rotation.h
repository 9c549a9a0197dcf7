#pragma once
/// A rider seat that keeps its world rotation whatever it rides on, and measures its speed.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class KeepRotation final : public Component {
public:
    static void Describe(TypeInfo<KeepRotation>& type);

    Vec3 CurrentSpeed() const { return currentSpeed_; }
    void SetCurrentSpeed(Vec3 speed) { currentSpeed_ = speed; }

private:
    /// Below this frame time the unscaled one measures the speed.
    static constexpr float kMinFrameTime = 0.001f;

    void OnWake() override;
    void OnStart() override;
    void OnStep() override;

    Vec3 currentSpeed_{0};
    Vec3 previousPosition_{0};
    Quat worldRotation_ = IdentityQuat();
};

}  // namespace sl
