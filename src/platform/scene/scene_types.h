#pragma once
/// The component types of the scene layer, for the game's one list of types.

namespace sl {

class TypeRegistry;

void RegisterSceneTypes(TypeRegistry& registry);

}  // namespace sl
