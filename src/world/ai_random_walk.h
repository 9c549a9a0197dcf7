#pragma once
/// The walker that scripted level pieces drive: it walks along its right axis at `Speed` while
/// started, and can be stopped, turned by a direction switcher or pointed either way. Its hole
/// and wall checks and its timed turns are still to come; until then the settings are kept.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class MoveDirSwitcher;
class QuilloController;
template <class T>
class TypeInfo;

class AIRandomWalk : public Component {
public:
    static void Describe(TypeInfo<AIRandomWalk>& type);

    /// Walking speed; the horizontal force of each frame is this times the direction sign.
    float Speed = 0.0f;
    bool AvoidFalling = false;
    bool CheckWall = true;
    /// When set, only the switcher turns the walker.
    Ref<MoveDirSwitcher> Switcher;

    /// Back to the speed recorded when the walker woke.
    void StartMoving();
    /// Speed 0 and the local scale from waking back, which undoes a flip.
    void StopMoving();
    /// The sign of the walking direction along the right axis.
    void SetDirection(float sign) { direction_ = sign < 0 ? -1.0f : 1.0f; }
    /// Adds the angle to the walker's yaw and re-reads its controller's axes.
    void OnMoveDirChanged(float angle);

protected:
    void OnWake() override;
    void OnStep() override;

private:
    QuilloController* Controller() const;

    float direction_ = 1.0f;
    float walkingSpeed_ = 0.0f;
    Vec3 initialScale_{1.0f};
};

}  // namespace sl
