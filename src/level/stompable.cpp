#include "level/stompable.h"

#include "level/health.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

void Stompable::Describe(TypeInfo<Stompable>& type) {
    type.Field("AllowPlatform", &Stompable::AllowPlatform)
        .Field("KnockbackForce", &Stompable::KnockbackForce)
        .Field("DamagePerStomp", &Stompable::DamagePerStomp);
}

void Stompable::ApplyStomp(QuilloController* controller) {
    if (!controller) return;
    const QuilloController* own = Object().GetComponent<QuilloController>();
    if (controller->IsPlatform() && own && own->Object().CompareTag("Player")) return;
    controller->SetVerticalForce(KnockbackForce);
    if (Health* health = Object().GetComponent<Health>()) health->TakeDamage(DamagePerStomp, &Object());
}

}  // namespace sl
