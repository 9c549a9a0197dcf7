#pragma once

namespace sl {

class TypeRegistry;

/// The component types of the game's story folder.
void RegisterStoryTypes(TypeRegistry& registry);

}  // namespace sl
