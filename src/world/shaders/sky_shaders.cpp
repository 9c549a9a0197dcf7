#include "world/shaders/sky_shaders.h"

#include <utility>

#include "platform/render/shader.h"
#include "world/shaders/effect_mesh_vertex.h"

namespace sl {

namespace {
using T = ShaderPropertyType;

// The dome is seen from inside: the direction from its centre picks the colour, so its size and
// the camera's place inside it do not matter.
constexpr const char* kDomeVertex = R"(
out vec3 v_Direction;
out vec3 v_WorldPos;
void main() {
    vec4 world = sl_Model * vec4(sl_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Direction = world.xyz - (sl_Model * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    gl_Position = sl_ViewProj * world;
}
)";

constexpr const char* kDomeFragment = R"(
uniform vec4 _Color;
uniform vec4 _GradientHorizonColor;
uniform float _HorizonSharpness;
in vec3 v_Direction;
in vec3 v_WorldPos;
void main() {
    float up = clamp(normalize(v_Direction).y, 0.0, 1.0);
    vec3 sky = mix(_GradientHorizonColor.rgb, _Color.rgb, pow(up, _HorizonSharpness));
    sl_FragColor = vec4(sky, 1.0);
}
)";

// A disc with a soft halo, drawn on a quad; the dark side of its crescent is cut by "_Phase".
constexpr const char* kMoonFragment = R"(
uniform vec4 _MoonColor;
uniform float _Phase;
in vec2 v_Uv;
in vec3 v_WorldPos;
void main() {
    vec2 p = v_Uv * 2.0 - 1.0;
    float r = length(p);
    float disc = 1.0 - smoothstep(0.55, 0.58, r);
    float shade = 1.0 - smoothstep(0.5, 0.6, length(p - vec2(_Phase, 0.1)));
    float lit = disc * (1.0 - shade * 0.85);
    float halo = (1.0 - smoothstep(0.55, 1.0, r)) * 0.35;
    vec3 c = _MoonColor.rgb * (lit + halo);
    sl_FragColor = vec4(c, clamp(lit + halo, 0.0, 1.0) * _MoonColor.a);
}
)";

constexpr const char* kStarFragment = R"(
uniform vec4 _Color;
uniform float _Twinkle;
in vec2 v_Uv;
in vec3 v_WorldPos;
void main() {
    vec2 p = v_Uv * 2.0 - 1.0;
    float core = 1.0 - smoothstep(0.0, 0.35, length(p));
    float rays = (1.0 - smoothstep(0.0, 0.08, abs(p.x))) + (1.0 - smoothstep(0.0, 0.08, abs(p.y)));
    rays *= 1.0 - smoothstep(0.2, 1.0, length(p));
    float pulse = 1.0 - _Twinkle * 0.5 * (1.0 + sin(sl_Time.y * 3.0 + v_WorldPos.x * 7.0));
    float a = clamp(core + rays * 0.6, 0.0, 1.0) * pulse;
    sl_FragColor = vec4(_Color.rgb * a, a * _Color.a);
}
)";

// The reflection is sampled where the surface stands on screen, shifted by two crossing ripples.
constexpr const char* kWaterFragment = R"(
uniform vec4 _Color;
uniform sampler2D _ReflectionTex;
uniform float _Reflectivity;
uniform float _RippleStrength;
in vec3 v_WorldPos;
in vec4 v_Clip;
void main() {
    vec2 uv = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    float t = sl_Time.y;
    vec2 ripple = vec2(sin(v_WorldPos.x * 1.7 + t * 1.3) + sin(v_WorldPos.z * 2.3 - t * 0.9),
                       cos(v_WorldPos.z * 1.9 + t * 1.1) + cos(v_WorldPos.x * 2.1 - t * 0.7));
    uv += ripple * _RippleStrength;
    vec3 reflected = texture(_ReflectionTex, clamp(uv, 0.001, 0.999)).rgb;
    vec3 n = vec3(0.0, 1.0, 0.0);
    // One shadow look-up for the light and its highlight.
    float shadow = sl_MainShadow(n, v_WorldPos);
    vec3 body = _Color.rgb * (sl_Ambient(n) + sl_MainDiffuse(n, shadow));
    vec3 viewDir = normalize(sl_CameraPos.xyz - v_WorldPos);
    vec3 c = mix(body, reflected, _Reflectivity) + sl_MainHighlight(n, viewDir, 64.0, shadow) * 0.5;
    sl_FragColor = vec4(sl_Fog(c, v_WorldPos), _Color.a);
}
)";
}  // namespace

void RegisterSkyShaders() {
    // The dome lies behind every surface and writes no depth: drawn after the opaque surfaces, the
    // depth test spares it the pixels they cover, where it would only be painted over. What is
    // drawn on it (the moon) follows it.
    Shader::Register({.name = "Sightline/Sky/Dome",
                      .vertex = kDomeVertex,
                      .fragment = kDomeFragment,
                      .properties = {{"_Color", T::Color, {0.35f, 0.55f, 0.85f, 1}},
                                     {"_GradientHorizonColor", T::Color, {0.8f, 0.85f, 0.9f, 1}},
                                     {"_HorizonSharpness", T::Float, Vec4(0.6f)}},
                      .queue = queue::kLastOpaque,
                      .depthWrite = false,
                      .cull = CullMode::Off,
                      .castsShadows = false});
    Shader::Register({.name = "Sightline/Sky/Moon",
                      .vertex = effect_shader::kMeshVertex,
                      .fragment = kMoonFragment,
                      .properties = {{"_MoonColor", T::Color, Vec4(1)}, {"_Phase", T::Float, Vec4(0.35f)}},
                      .queue = queue::kLastOpaque + 1,
                      .blend = BlendMode::Alpha,
                      .depthWrite = false,
                      .cull = CullMode::Off,
                      .castsShadows = false});
    Shader::Register({.name = "Sightline/Sky/Star",
                      .vertex = effect_shader::kMeshVertex,
                      .fragment = kStarFragment,
                      .properties = {{"_Color", T::Color, Vec4(1)}, {"_Twinkle", T::Float, Vec4(0.3f)}},
                      .queue = queue::kTransparent,
                      .blend = BlendMode::Additive,
                      .depthWrite = false,
                      .cull = CullMode::Off,
                      .castsShadows = false});
    Shader::Register({.name = "Sightline/Sky/Water",
                      .vertex = effect_shader::kMeshVertex,
                      .fragment = kWaterFragment,
                      .properties = {{"_Color", T::Color, {0.15f, 0.35f, 0.5f, 1}},
                                     {"_ReflectionTex", T::Texture, Vec4(0)},
                                     {"_Reflectivity", T::Float, Vec4(0.6f)},
                                     {"_RippleStrength", T::Float, Vec4(0.004f)}},
                      .castsShadows = false});
}

}  // namespace sl
