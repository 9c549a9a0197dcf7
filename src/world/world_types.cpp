#include "world/world_types.h"

#include "platform/scene/type_info.h"
#include "world/simple_translation.h"

namespace sl {

void RegisterWorldTypes(TypeRegistry& registry) {
    registry.Add<SimpleTranslation>("SimpleTranslation");
}

}  // namespace sl
