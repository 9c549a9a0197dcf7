#include "level/health.h"

#include <algorithm>

#include "platform/scene/type_info.h"

namespace sl {

void Health::Describe(TypeInfo<Health>& type) {
    type.Field("InitialHealth", &Health::InitialHealth);
}

void Health::TakeDamage(int damage, SceneObject* instigator) {
    // Outright kills pass the largest int, which must not wrap around.
    currentHealth_ = damage >= currentHealth_ ? 0 : std::max(currentHealth_ - damage, 0);
}

}  // namespace sl
