#include "core/core_types.h"

#include "platform/scene/type_info.h"

namespace sl {

void RegisterCoreTypes(TypeRegistry& registry) {}

}  // namespace sl
