#pragma once
/// The engine's own shaders: "Sightline/Lit", "Sightline/LitCutout", "Sightline/Transparent",
/// "Sightline/Unlit/Color", "Sightline/Unlit/Texture", "Sightline/Skybox",
/// "Sightline/Skybox6Sided", "Sightline/UI", "Sightline/Sprite", "Sightline/Particle",
/// "Sightline/ParticleAdditive", "Sightline/Error", and the hidden ones drawing uses
/// ("Hidden/ShadowCaster", "Hidden/Blit").

namespace sl {

/// Called once, by the first shader look-up.
void RegisterBuiltinShaders();

inline constexpr const char* kShadowCasterShader = "Hidden/ShadowCaster";
inline constexpr const char* kBlitShader = "Hidden/Blit";

}  // namespace sl
