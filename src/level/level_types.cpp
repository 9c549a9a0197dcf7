#include "level/level_types.h"

#include "platform/scene/type_info.h"

namespace sl {

void RegisterLevelTypes(TypeRegistry& registry) {}

}  // namespace sl
