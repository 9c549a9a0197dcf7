#pragma once

namespace sl {

class TypeRegistry;

/// The component types of the game's ui folder.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace sl
