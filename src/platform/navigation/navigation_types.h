#pragma once
/// The navigation module's component types.

namespace sl {

class TypeRegistry;

void RegisterNavigationTypes(TypeRegistry& registry);

}  // namespace sl
