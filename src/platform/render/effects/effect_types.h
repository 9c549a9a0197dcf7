#pragma once
/// The camera image effects' component types, for the one list of types.

namespace sl {

class TypeRegistry;

void RegisterEffectTypes(TypeRegistry& registry);

}  // namespace sl
