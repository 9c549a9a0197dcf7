#pragma once
/// Something a walker can stomp on: the stomper is bounced off and this object's health hurt.
/// The landing is found by the stomper's controller, which calls `ApplyStomp`.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Health;
class QuilloController;
template <class T>
class TypeInfo;

class Stompable : public Component {
public:
    static void Describe(TypeInfo<Stompable>& type);

    bool AllowPlatform = false;
    float KnockbackForce = 15.0f;
    int DamagePerStomp = 0;

    /// Bounces `controller` off and hurts this object; a platform never stomps the player.
    void ApplyStomp(QuilloController* controller);

protected:
    void OnStart() override;

private:
    Ref<Health> health_;
    Ref<QuilloController> controller_;
};

}  // namespace sl
