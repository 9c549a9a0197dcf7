#include "online/online_types.h"

#include "platform/scene/type_info.h"

namespace sl {

void RegisterOnlineTypes(TypeRegistry& registry) {}

}  // namespace sl
