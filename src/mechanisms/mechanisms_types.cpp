#include "mechanisms/mechanisms_types.h"

#include "platform/scene/type_info.h"

namespace sl {

void RegisterMechanismsTypes(TypeRegistry& registry) {}

}  // namespace sl
