#pragma once

namespace sl {

class TypeRegistry;

/// The component types of the game's world folder.
void RegisterWorldTypes(TypeRegistry& registry);

}  // namespace sl
