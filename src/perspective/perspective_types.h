#pragma once

namespace sl {

class TypeRegistry;

/// The component types of the game's perspective folder.
void RegisterPerspectiveTypes(TypeRegistry& registry);

}  // namespace sl
