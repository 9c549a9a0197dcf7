#include "perspective/perspective_types.h"

#include "platform/scene/type_info.h"

namespace sl {

void RegisterPerspectiveTypes(TypeRegistry& registry) {}

}  // namespace sl
