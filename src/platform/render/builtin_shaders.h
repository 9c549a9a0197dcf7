#pragma once
/// The engine's own shaders: "Sightline/Lit", "Sightline/LitCutout", "Sightline/Transparent",
/// "Sightline/Unlit/Color", "Sightline/Unlit/Texture", "Sightline/Skybox",
/// "Sightline/Skybox6Sided", "Sightline/UI", "Sightline/Sprite", "Sightline/Particle",
/// "Sightline/ParticleAdditive", "Sightline/Error", "Sightline/Mirror", and the hidden ones drawing uses
/// ("Hidden/ShadowCaster", "Hidden/Blit").

namespace sl {

/// Called once, by the first shader look-up.
void RegisterBuiltinShaders();

inline constexpr const char* kShadowCasterShader = "Hidden/ShadowCaster";
inline constexpr const char* kBlitShader = "Hidden/Blit";

/// Vertex source of a triangle that covers the screen, giving `v_Uv` from 0 to 1: shared by every
/// pass that draws one picture into another.
inline constexpr const char* kFullScreenVertexSource = R"(
out vec2 v_Uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_Uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

}  // namespace sl
