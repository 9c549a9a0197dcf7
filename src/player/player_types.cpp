#include "player/player_types.h"

#include "platform/scene/type_info.h"

namespace sl {

void RegisterPlayerTypes(TypeRegistry& registry) {}

}  // namespace sl
