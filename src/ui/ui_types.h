#pragma once

namespace sl {

class TypeRegistry;

/// The component types of the game's menus, HUD and in-level panels.
void RegisterMenuTypes(TypeRegistry& registry);

}  // namespace sl
