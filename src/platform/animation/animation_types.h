#pragma once

namespace sl {

class TypeRegistry;

/// Registers the animation module's component types.
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace sl
