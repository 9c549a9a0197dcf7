#pragma once
/// The component types of the sound layer, for the game's one list of types.

namespace sl {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace sl
