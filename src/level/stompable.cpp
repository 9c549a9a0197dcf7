/*
 * Answers a landing by giving the stomper a vertical force and then damaging this object, if it
 * has a Health.
 */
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

void Stompable::OnStart() {
    health_ = GetComponent<Health>();
    controller_ = GetComponent<QuilloController>();
}

void Stompable::ApplyStomp(QuilloController* controller) {
    if (!controller) return;
    const QuilloController* own = controller_.Get();
    // Tested before the bounce, so a platform landing on the player causes neither step; one
    // landing on another stompable goes through both.
    if (controller->IsPlatform() && own && own->Object().CompareTag("Player")) return;
    controller->SetVerticalForce(KnockbackForce);
    if (Health* health = health_.Get()) health->TakeDamage(DamagePerStomp, &Object());
}

}  // namespace sl
