#include "world/world_types.h"

#include "platform/scene/type_info.h"

namespace sl {

void RegisterWorldTypes(TypeRegistry& registry) {}

}  // namespace sl
