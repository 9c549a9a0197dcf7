#pragma once

namespace sl {

class TypeRegistry;

/// The component types of the game's level folder.
void RegisterLevelTypes(TypeRegistry& registry);

}  // namespace sl
