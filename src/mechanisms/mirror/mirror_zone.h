#pragma once
/// Lets a walker collide with the reflected world while it is seen over the mirror: added to each
/// proxy box the mirror surface's projection makes, it sets the walker's
/// `QuilloController::CollideWithMirrorWorld` while the walker's own proxy is in the box, and
/// clears it when the walker leaves or its stay contacts stop coming.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
class QuilloController;
template <class T>
class TypeInfo;

class MirrorZone : public Component {
public:
    /// Frames with a physics step but no new stay contact after which the walker counts as gone.
    int stayFrameCounter = 2;

    void ResetStayCounter();
    /// The walker's proxy last accepted, or none.
    Collider* Held() const;

    static void Describe(TypeInfo<MirrorZone>& type);

protected:
    void OnStart() override;
    void OnStep() override;
    void OnFixedStep() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    /// The walker's controller when `other` is the proxy this box is for, else none.
    QuilloController* Accept(const Collider& other) const;
    void Release(Collider& other);

    Ref<Collider> collider_;
    int triggerStayCounter_ = 0;
    int triggerStayCounterReference_ = -1;
    int triggerStayFrameCounter_ = 0;
    /// Only frames in which a physics step ran can show that contacts stopped.
    bool fixedStepRan_ = false;
};

}  // namespace sl
