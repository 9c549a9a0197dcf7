#pragma once

namespace sl {

class TypeRegistry;

/// The component types of the game's mechanisms folder.
void RegisterMechanismsTypes(TypeRegistry& registry);

}  // namespace sl
