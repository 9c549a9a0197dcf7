#pragma once
/// The one list of component types that scenes, templates and the drive tool may name.

namespace sl {

class TypeRegistry;

/// Registers every component type, engine and game alike; safe to call again.
void RegisterComponentTypes(TypeRegistry& registry);

}  // namespace sl
