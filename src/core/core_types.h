#pragma once

namespace sl {

class TypeRegistry;

/// The component types of the game's core folder.
void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace sl
