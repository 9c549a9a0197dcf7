#pragma once

namespace sl {

class TypeRegistry;

/// The component types of the game's player folder.
void RegisterPlayerTypes(TypeRegistry& registry);

}  // namespace sl
