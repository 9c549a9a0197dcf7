#pragma once
/// The component types of the physics layer, for the game's one list of types.

namespace sl {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace sl
