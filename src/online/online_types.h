#pragma once

namespace sl {

class TypeRegistry;

/// The component types of the game's online folder.
void RegisterOnlineTypes(TypeRegistry& registry);

}  // namespace sl
