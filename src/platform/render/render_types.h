#pragma once
/// The drawing module's component types, for the one list of types.

namespace sl {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace sl
