/*
 * Enters the navigation agent in the type registry, under the name "NavAgent".
 */
#include "platform/navigation/navigation_types.h"

#include "platform/navigation/nav_agent.h"
#include "platform/scene/type_info.h"

namespace sl {

void RegisterNavigationTypes(TypeRegistry& registry) {
    registry.Add<NavAgent>("NavAgent");
}

}  // namespace sl
