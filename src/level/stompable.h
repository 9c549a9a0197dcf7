#pragma once
/// Something a walker can stomp on: the stomper is bounced off and this object's health hurt.

#include "platform/scene/component.h"

namespace sl {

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
};

}  // namespace sl
