#pragma once
/// Lets a rigid body ride path movers: while a running mover's collider touches this trigger
/// volume, the mover's velocity is added to the body at every physics step.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Rigidbody;
template <class T>
class TypeInfo;

class MovingPlatformsProxy : public Component {
public:
    static void Describe(TypeInfo<MovingPlatformsProxy>&) {}

protected:
    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

private:
    void Carry(const Collider& other);

    Ref<Rigidbody> rb_;
};

}  // namespace sl
