#pragma once
/// The component types of the UI, for the game's one list of types.

namespace sl {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace sl
