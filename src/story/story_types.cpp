#include "story/story_types.h"

#include "platform/scene/type_info.h"

namespace sl {

void RegisterStoryTypes(TypeRegistry& registry) {}

}  // namespace sl
