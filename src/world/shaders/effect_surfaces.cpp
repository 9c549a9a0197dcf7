/*
 * Builds four surface shaders as GLSL strings and registers them: a noisy dissolve, an additive
 * rim glow, a floor with a planar picture mixed in, and a soft disc. Each joins the shared mesh
 * vertex stage, which hands over positions, normal, uv and clip position, to its own fragment; the
 * dissolve alone also takes in the noise functions. The in variables must therefore keep the names
 * and types the vertex stage writes, and the property lists at the end must keep the uniform names
 * the fragments read.
 */
#include <string>

#include "platform/render/shader.h"
#include "world/shaders/effect_mesh_vertex.h"
#include "world/shaders/effect_shaders.h"

namespace sl {
namespace {

// Value noise over the object's own space, so the pattern sticks to the body as it moves.
constexpr const char* kNoise = R"(
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
)";

// "_Progress" 0 shows nothing and 1 the whole body; between, the body is eaten away in noisy
// patches with a glowing rim that vanishes as the body becomes whole.
constexpr const char* kDissolveFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Progress;
uniform vec4 _EdgeColor;
uniform float _EdgeWidth;
uniform float _NoiseScale;
in vec3 v_WorldPos;
in vec3 v_ObjectPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
void main() {
    float n = clamp(Noise(v_ObjectPos * _NoiseScale) * 0.999, 0.0, 0.999);
    if (n >= _Progress) discard;
    vec4 albedo = texture(_MainTex, v_Uv) * _Color * v_Color;
    vec3 normal = normalize(v_Normal);
    if (!gl_FrontFacing) normal = -normal;
    vec3 color = albedo.rgb * (sl_Ambient(normal) + sl_MainLight(normal, v_WorldPos));
    float width = _EdgeWidth * clamp((1.0 - _Progress) * 10.0, 0.0, 1.0);
    float rim = width > 0.0 ? 1.0 - smoothstep(0.0, width, _Progress - n) : 0.0;
    color = mix(color, _EdgeColor.rgb * 2.0, rim);
    sl_FragColor = vec4(sl_Fog(color, v_WorldPos), 1.0);
}
)";

// A halo drawn over the body: strongest at the silhouette, "_TintColor" x "_ColorScale", added.
constexpr const char* kGlowFragment = R"(
uniform vec4 _TintColor;
uniform float _ColorScale;
uniform float _RimPower;
in vec3 v_WorldPos;
in vec3 v_Normal;
void main() {
    vec3 n = normalize(v_Normal);
    vec3 viewDir = normalize(sl_CameraPos.xyz - v_WorldPos);
    float rim = pow(1.0 - abs(dot(n, viewDir)), _RimPower);
    float core = 0.25;
    sl_FragColor = vec4(_TintColor.rgb * _ColorScale * (rim + core) * _TintColor.a, 1.0);
}
)";

// A polished floor: its own colour under the reflection picture taken where it stands on screen,
// the reflection fading with the distance along the floor's uv (v = 0 near the wall).
constexpr const char* kGalleryReflectionFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _ReflectionTex;
uniform float _ReflectionStrength;
uniform float _FadeLength;
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Clip;
void main() {
    vec3 n = normalize(v_Normal);
    vec3 base = texture(_MainTex, v_Uv).rgb * _Color.rgb * (sl_Ambient(n) + sl_MainLight(n, v_WorldPos));
    vec2 screen = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    vec3 mirrored = texture(_ReflectionTex, screen).rgb;
    float fade = _FadeLength > 0.0 ? clamp(1.0 - v_Uv.y / _FadeLength, 0.0, 1.0) : 1.0;
    sl_FragColor = vec4(sl_Fog(mix(base, mirrored, _ReflectionStrength * fade), v_WorldPos), 1.0);
}
)";

// A soft dark disc under a body, laid on the ground as a quad: "_ShadowStrength" at the centre,
// nothing at the rim.
constexpr const char* kShadowFragment = R"(
uniform vec4 _Color;
uniform float _ShadowStrength;
uniform float _Softness;
in vec3 v_WorldPos;
in vec2 v_Uv;
void main() {
    float r = length(v_Uv * 2.0 - 1.0);
    float a = (1.0 - smoothstep(1.0 - max(_Softness, 1e-3), 1.0, r)) * _ShadowStrength * _Color.a;
    if (a <= 0.0) discard;
    sl_FragColor = vec4(_Color.rgb, a);
}
)";

}  // namespace

// Runs as one step of RegisterWorldEffectShaders. Names come from the effect_shader constants, so
// the header and the registration cannot drift apart. Float defaults are also written as a Vec4,
// the type that holds the default whatever the property's kind.
void RegisterSurfaceEffectShaders() {
    using T = ShaderPropertyType;
    // kNoise goes first because GLSL needs Noise declared before main calls it. Noise is capped at
    // 0.999 and a pixel is dropped when its noise is at or above "_Progress", so 0 drops every
    // pixel and 1 none. The rim keeps its full "_EdgeWidth" up to progress 0.9 and then narrows:
    // at 0.95 the default 0.08 becomes 0.04, and at 1 it is 0, which the shader tests for, since
    // smoothstep is undefined with equal edges.
    Shader::Register({.name = std::string(effect_shader::kDissolve),
                      .vertex = effect_shader::kMeshVertex,
                      .fragment = std::string(kNoise) + kDissolveFragment,
                      .properties = {{"_Color", T::Color, Vec4(1)},
                                     {"_MainTex", T::Texture, Vec4(1)},
                                     {"_Progress", T::Float, Vec4(1)},
                                     {"_EdgeColor", T::Color, {1, 0.55f, 0.15f, 1}},
                                     {"_EdgeWidth", T::Float, Vec4(0.08f)},
                                     {"_NoiseScale", T::Float, Vec4(3)}},
                      .queue = queue::kAlphaTest});
    // Adds light without writing depth, so the halo hides nothing drawn later. The tint's alpha is
    // multiplied into the colour and the output alpha stays 1, which makes "_TintColor" alpha a
    // brightness control. With the defaults the red channel is 0.25 where the surface faces the
    // viewer, 0.5 where the normal is 60 degrees off (rim 0.5 squared plus 0.25) and 1.25 at the
    // silhouette.
    Shader::Register({.name = std::string(effect_shader::kGlow),
                      .vertex = effect_shader::kMeshVertex,
                      .fragment = kGlowFragment,
                      .properties = {{"_TintColor", T::Color, {1, 0.8f, 0.4f, 1}},
                                     {"_ColorScale", T::Float, Vec4(1)},
                                     {"_RimPower", T::Float, Vec4(2)}},
                      .queue = queue::kTransparent,
                      .blend = BlendMode::Additive,
                      .depthWrite = false,
                      .castsShadows = false});
    // Drawn as a solid surface with output alpha 1; the mirrored picture is mixed in by the
    // shader, not by blending. With the defaults its share is 0.35 at v = 0, 0.175 at v = 0.5 and
    // nothing from v = 1 on; a "_FadeLength" of 0 or less turns the fade off. The v used here
    // already includes "_MainTex_ST", so tiling the picture twice along v also halves the distance
    // over which the reflection fades.
    Shader::Register({.name = std::string(effect_shader::kGalleryReflection),
                      .vertex = effect_shader::kMeshVertex,
                      .fragment = kGalleryReflectionFragment,
                      .properties = {{"_Color", T::Color, Vec4(1)},
                                     {"_MainTex", T::Texture, Vec4(1)},
                                     {"_ReflectionTex", T::Texture, Vec4(0)},
                                     {"_ReflectionStrength", T::Float, Vec4(0.35f)},
                                     {"_FadeLength", T::Float, Vec4(1)}},
                      .castsShadows = false});
    // The queue sits 10 below kTransparent, so the disc comes before the translucent bodies and
    // the glow. With the defaults, alpha is 0.6 out to radius 0.4, 0.3 at radius 0.7 and 0 from
    // radius 1, where the quad's corners are discarded. The floor of 1e-3 on "_Softness" keeps the
    // two smoothstep edges apart when it is set to 0.
    Shader::Register({.name = std::string(effect_shader::kShadow),
                      .vertex = effect_shader::kMeshVertex,
                      .fragment = kShadowFragment,
                      .properties = {{"_Color", T::Color, {0, 0, 0, 1}},
                                     {"_ShadowStrength", T::Float, Vec4(0.6f)},
                                     {"_Softness", T::Float, Vec4(0.6f)}},
                      .queue = queue::kTransparent - 10,
                      .blend = BlendMode::Alpha,
                      .depthWrite = false,
                      .cull = CullMode::Off,
                      .castsShadows = false});
}

}  // namespace sl
