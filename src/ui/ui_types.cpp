#include "ui/ui_types.h"

#include "platform/scene/type_info.h"

namespace sl {

void RegisterMenuTypes(TypeRegistry& registry) {}

}  // namespace sl
