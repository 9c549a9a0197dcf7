/*
 * Holds GLSL sources as strings and registers them by name, together with their default property
 * values and draw state. A few vertex stages serve many fragment stages, so the "v_" outputs of
 * one must match the inputs of the other in name and type. Variants of the lit shader share one
 * source and differ by a #define put in front of it or by draw state. The "sl_" names are not
 * declared in the strings and must be supplied when a program is built. RegisterBuiltinShaders
 * puts everything in place in one call.
 */
#include "platform/render/builtin_shaders.h"

#include <string_view>
#include <tuple>

#include "platform/render/planar_reflection.h"
#include "platform/render/shader.h"

namespace sl {
namespace {

// Shared by the lit, unlit, sprite, particle, beam and error shaders. _MainTex_ST scales the uv by
// xy and then shifts it by zw: with (2, 2, 0.5, 0), a u of 0.25 becomes 1. v_ShadowCoord exists
// only under SL_SHADOWS, as in kLitFragment, so both stages must be built with the same setting: a
// fragment input that is read but has no matching output does not link.
constexpr const char* kMeshVertex = R"(
uniform vec4 _MainTex_ST;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
#ifdef SL_SHADOWS
out vec3 v_ShadowCoord;
#endif
void main() {
    vec4 world = sl_Model * vec4(sl_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = sl_ObjectToWorldNormal(sl_Normal);
    v_Uv = sl_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = sl_Color;
#ifdef SL_SHADOWS
    v_ShadowCoord = sl_ShadowCoord(v_WorldPos, v_Normal);
#endif
    gl_Position = sl_ViewProj * world;
}
)";

// Flat, clean shading: the mesh's own normals (per face on hard-edged shapes), a three-colour
// ambient, the main light with its shadow, nearby lights and a little specular.
constexpr const char* kLitFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Glossiness;
uniform float _Cutoff;
uniform vec4 _EmissionColor;
#ifdef GREY_LERP
uniform float _LerpFactor;
#endif
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
SL_VERTEX_COLOR(v_Color);
// The shadow's coordinate comes from the vertices: the light's box is orthographic, so it
// interpolates exactly and the pixels save its matrix. Unused without a shadow.
#ifdef SL_SHADOWS
in vec3 v_ShadowCoord;
#else
const vec3 v_ShadowCoord = vec3(0.0);
#endif
void main() {
#ifdef SL_UNTEXTURED
    vec4 albedo = _Color * v_Color;
#else
    vec4 albedo = texture(_MainTex, v_Uv) * _Color * v_Color;
#endif
#ifdef ALPHA_TEST
    if (albedo.a < _Cutoff) discard;
#endif
    vec3 n = normalize(v_Normal);
    n = gl_FrontFacing ? n : -n;
    vec3 viewDir = normalize(sl_CameraPos.xyz - v_WorldPos);
    float shininess = mix(4.0, 256.0, _Glossiness);
    float shadow = sl_MainShadowAt(n, v_ShadowCoord, v_WorldPos);
    vec3 diffuse = sl_Ambient(n) + sl_MainDiffuse(n, shadow) + sl_PointLights(n, v_WorldPos, viewDir, shininess);
    vec3 specular = sl_MainHighlight(n, viewDir, shininess, shadow) * (0.15 * _Glossiness + 0.05);
    vec3 color = albedo.rgb * diffuse + specular + _EmissionColor.rgb;
#ifdef GREY_LERP
    // From grey (0) to the full colour and glow (1), as a lit-up block.
    vec3 grey = vec3(dot(albedo.rgb * diffuse, vec3(0.299, 0.587, 0.114)));
    color = mix(grey, color, clamp(_LerpFactor, 0.0, 1.0));
#endif
    sl_FragColor = vec4(sl_Fog(color, v_WorldPos), albedo.a);
}
)";

// Fog is applied to the rgb alone, so the alpha passes through as colour times vertex colour.
constexpr const char* kUnlitColorFragment = R"(
uniform vec4 _Color;
in vec3 v_WorldPos;
in vec2 v_Uv;
SL_VERTEX_COLOR(v_Color);
void main() {
    vec4 c = _Color * v_Color;
    sl_FragColor = vec4(sl_Fog(c.rgb, v_WorldPos), c.a);
}
)";

// Gives the same result as kUnlitColorFragment where the picture is white, since the picture is
// only one more factor.
constexpr const char* kUnlitTextureFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec3 v_WorldPos;
in vec2 v_Uv;
SL_VERTEX_COLOR(v_Color);
void main() {
    vec4 c = texture(_MainTex, v_Uv) * _Color * v_Color;
    sl_FragColor = vec4(sl_Fog(c.rgb, v_WorldPos), c.a);
}
)";

// A full-screen triangle at the far plane; the fragment turns its pixel back into a view direction.
constexpr const char* kSkyVertex = R"(
out vec3 v_Direction;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 1.0, 1.0);
    vec4 farPoint = sl_InverseViewProj * vec4(p, 1.0, 1.0);
    vec4 nearPoint = sl_InverseViewProj * vec4(p, -1.0, 1.0);
    v_Direction = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
}
)";

// The gradient starts from the horizon colour on both sides, so no seam shows where up is 0. At up
// = 0.5 the sky is 0.5^0.6, about 66%, of the way to _Color; at -0.5 it is about 76% of the way to
// _GroundColor. abs() is needed because pow() is undefined for a negative base. The disc is full
// within _SunSize radians and gone at 1.2 times that, 0.03 and 0.036 by default. Clamping c at 0
// before the squarings keeps a second glow from showing opposite the sun.
constexpr const char* kSkyFragment = R"(
uniform vec4 _Color;
uniform vec4 _GradientHorizonColor;
uniform vec4 _GroundColor;
uniform vec4 _SunColor;
uniform float _SunSize;
uniform float _Exposure;
in vec3 v_Direction;
void main() {
    vec3 d = normalize(v_Direction);
    float up = d.y;
    // Both sides of a choice run on the software driver: one pow() with the side's exponent.
    bool above = up >= 0.0;
    vec3 sky = mix(_GradientHorizonColor.rgb, above ? _Color.rgb : _GroundColor.rgb, pow(abs(up), above ? 0.6 : 0.4));
    if (sl_MainLightDir.w > 0.0 && _SunSize > 0.0) {
        float c = dot(d, sl_MainLightDir.xyz);
        float disc = smoothstep(cos(_SunSize * 1.2), cos(_SunSize), c);
        // The 64th power by squaring.
        float glow = max(c, 0.0);
        glow *= glow;
        glow *= glow;
        glow *= glow;
        glow *= glow;
        glow *= glow;
        glow *= glow;
        sky += _SunColor.rgb * (disc + glow * 0.3);
    }
    sl_FragColor = vec4(sky * _Exposure, 1.0);
}
)";

// Six pictures, each blended towards its "_Dst" twin by "_Lerp" (the time of day).
constexpr const char* kSky6Fragment = R"(
uniform sampler2D _FrontTex;
uniform sampler2D _BackTex;
uniform sampler2D _LeftTex;
uniform sampler2D _RightTex;
uniform sampler2D _UpTex;
uniform sampler2D _DownTex;
uniform sampler2D _FrontTex_Dst;
uniform sampler2D _BackTex_Dst;
uniform sampler2D _LeftTex_Dst;
uniform sampler2D _RightTex_Dst;
uniform sampler2D _UpTex_Dst;
uniform sampler2D _DownTex_Dst;
uniform float _Lerp;
uniform vec4 _Tint;
uniform float _Exposure;
in vec3 v_Direction;
void main() {
    vec3 d = normalize(v_Direction);
    vec3 a = abs(d);
    vec4 c0;
    vec4 c1;
    if (a.z >= a.x && a.z >= a.y) {
        vec2 uv = vec2(d.x / a.z, d.y / a.z) * 0.5 + 0.5;
        if (d.z > 0.0) { c0 = texture(_FrontTex, uv); c1 = texture(_FrontTex_Dst, uv); }
        else { uv.x = 1.0 - uv.x; c0 = texture(_BackTex, uv); c1 = texture(_BackTex_Dst, uv); }
    } else if (a.x >= a.y) {
        vec2 uv = vec2(-d.z / a.x, d.y / a.x) * 0.5 + 0.5;
        if (d.x > 0.0) { c0 = texture(_RightTex, uv); c1 = texture(_RightTex_Dst, uv); }
        else { uv.x = 1.0 - uv.x; c0 = texture(_LeftTex, uv); c1 = texture(_LeftTex_Dst, uv); }
    } else {
        vec2 uv = vec2(d.x / a.y, -d.z / a.y) * 0.5 + 0.5;
        if (d.y > 0.0) { c0 = texture(_UpTex, uv); c1 = texture(_UpTex_Dst, uv); }
        else { uv.y = 1.0 - uv.y; c0 = texture(_DownTex, uv); c1 = texture(_DownTex_Dst, uv); }
    }
    sl_FragColor = vec4(mix(c0, c1, clamp(_Lerp, 0.0, 1.0)).rgb * _Tint.rgb * _Exposure, 1.0);
}
)";

// Passes on no world position or normal, because kUiFragment applies neither fog nor light.
constexpr const char* kUiVertex = R"(
uniform vec4 _MainTex_ST;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    v_Uv = sl_Uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = sl_Color;
    gl_Position = sl_ViewProj * (sl_Model * vec4(sl_Position, 1.0));
}
)";

// Without fog, an element keeps its colours at any distance. The alpha goes out as it is, for the
// blending set at registration.
constexpr const char* kUiFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec2 v_Uv;
in vec4 v_Color;
void main() {
    sl_FragColor = texture(_MainTex, v_Uv) * _Color * v_Color;
}
)";

// Sprites, lines and particles: picture times colour, no lighting, fogged like the rest.
constexpr const char* kSpriteFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec3 v_WorldPos;
in vec2 v_Uv;
in vec4 v_Color;
void main() {
    vec4 c = texture(_MainTex, v_Uv) * _Color * v_Color;
    if (c.a <= 0.0) discard;
    sl_FragColor = vec4(sl_Fog(c.rgb, v_WorldPos), c.a);
}
)";

// "_Soft" rounds each quad into a disc that fades at its rim.
constexpr const char* kParticleFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Soft;
in vec3 v_WorldPos;
in vec2 v_Uv;
in vec4 v_Color;
void main() {
    vec4 c = texture(_MainTex, v_Uv) * _Color * v_Color;
    float r = length(v_Uv * 2.0 - 1.0);
    c.a *= mix(1.0, 1.0 - smoothstep(0.5, 1.0, r), _Soft);
    if (c.a <= 0.0) discard;
    sl_FragColor = vec4(sl_Fog(c.rgb, v_WorldPos), c.a);
}
)";

// A light beam: a faint track (_Color) with the run's light added on top, the picture times
// "_TintColor" scaled by "_Glow" so that bloom catches it.
constexpr const char* kBeamFragment = R"(
uniform vec4 _Color;
uniform vec4 _TintColor;
uniform float _Glow;
uniform sampler2D _MainTex;
in vec3 v_WorldPos;
in vec2 v_Uv;
in vec4 v_Color;
void main() {
    vec3 run = texture(_MainTex, v_Uv).rgb * _TintColor.rgb * _Glow;
    sl_FragColor = vec4(sl_Fog(_Color.rgb * v_Color.rgb + run, v_WorldPos), 1.0);
}
)";

// Plain magenta with no uniforms or inputs, so no material value or texture can change it. The
// outputs of kMeshVertex that it leaves unread are allowed.
constexpr const char* kErrorFragment = R"(
void main() { sl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Depth needs the position alone, so normals, uv and colours are not read.
constexpr const char* kShadowVertex = R"(
void main() { gl_Position = sl_ViewProj * (sl_Model * vec4(sl_Position, 1.0)); }
)";

// The shadow target has no colour: writing none lets the driver skip the fragment stage.
constexpr const char* kShadowFragment = R"(
void main() {}
)";

// A plain copy without tint or fog. It is paired with kFullScreenVertexSource, which has to write
// an output named v_Uv.
constexpr const char* kBlitFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_Uv;
void main() { sl_FragColor = texture(_MainTex, v_Uv); }
)";

// Vec4(x) fills all four parts, so a Float default such as Vec4(0.2f) reads the same from
// whichever part is used.
ShaderProperty Prop(const char* name, ShaderPropertyType type, Vec4 value) {
    return {name, type, value};
}

// Defaults for the four shaders built on kLitFragment, returned as a new list so that a variant
// can append its own. A _Glossiness of 0.2 gives a shininess of 4 + 0.2 * 252 = 54.4 and a
// highlight weight of 0.15 * 0.2 + 0.05 = 0.08. The black _EmissionColor adds nothing, and _Cutoff
// is read only under ALPHA_TEST.
std::vector<ShaderProperty> LitProperties() {
    return {Prop("_Color", ShaderPropertyType::Color, Vec4(1)),
            Prop("_MainTex", ShaderPropertyType::Texture, Vec4(1)),
            Prop("_Glossiness", ShaderPropertyType::Float, Vec4(0.2f)),
            Prop("_Cutoff", ShaderPropertyType::Float, Vec4(0.5f)),
            Prop("_EmissionColor", ShaderPropertyType::Color, Vec4(0, 0, 0, 1))};
}

}  // namespace

// Fields left out of an initializer keep the defaults of ShaderSource, and those given must follow
// the order in which the struct declares them. Property names must match the uniforms in the GLSL
// exactly, since nothing here ties the two together. The sources with lists built in code are
// filled in a local first and then moved into Register.
void RegisterBuiltinShaders() {
    using T = ShaderPropertyType;
    {
        ShaderSource s{.name = "Sightline/Lit", .vertex = kMeshVertex, .fragment = kLitFragment};
        s.properties = LitProperties();
        // Names the same switch that LitCutout below turns on for good with a #define.
        s.keywords = {"ALPHA_TEST"};
        Shader::Register(std::move(s));
    }
    {
        // The #define has to stand ahead of the source to reach its #ifdef lines. The strings hold
        // no #version line, which GLSL would want before anything but comments and blank space, so
        // one added later must go in front of this text.
        ShaderSource s{.name = "Sightline/LitCutout",
                       .vertex = kMeshVertex,
                       .fragment = std::string("#define ALPHA_TEST 1\n") + kLitFragment,
                       .queue = queue::kAlphaTest};
        s.properties = LitProperties();
        Shader::Register(std::move(s));
    }
    {
        ShaderSource s{.name = "Sightline/LitGreyscale",
                       .vertex = kMeshVertex,
                       .fragment = std::string("#define GREY_LERP 1\n") + kLitFragment};
        s.properties = LitProperties();
        // Only this variant declares the uniform. At 1 the result equals the plain lit colour, at
        // 0 it is pure grey, and at 0.25 it is a quarter colour and three quarters grey. The grey
        // is taken before highlight and glow are added, so both vanish at 0.
        s.properties.push_back(Prop("_LerpFactor", T::Float, Vec4(1)));
        Shader::Register(std::move(s));
    }
    {
        // The same fragment source as Lit, whose albedo alpha now drives the blending. With depth
        // writes off, a surface drawn later behind this one is not hidden by it.
        ShaderSource s{.name = "Sightline/Transparent",
                       .vertex = kMeshVertex,
                       .fragment = kLitFragment,
                       .queue = queue::kTransparent,
                       .blend = BlendMode::Alpha,
                       .depthWrite = false,
                       .castsShadows = false};
        s.properties = LitProperties();
        Shader::Register(std::move(s));
    }
    Shader::Register({.name = "Sightline/Unlit/Color",
                      .vertex = kMeshVertex,
                      .fragment = kUnlitColorFragment,
                      .properties = {Prop("_Color", T::Color, Vec4(1))}});
    Shader::Register(
        {.name = "Sightline/Unlit/Texture",
         .vertex = kMeshVertex,
         .fragment = kUnlitTextureFragment,
         .properties = {Prop("_Color", T::Color, Vec4(1)), Prop("_MainTex", T::Texture, Vec4(1))}});
    // kSkyVertex reads no mesh data: vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and
    // (-1, 3), one triangle that covers the whole screen. Its depth is the far plane's, and it
    // writes none, so it cannot hide scene geometry. Culling is off, so the winding of the
    // triangle does not matter.
    Shader::Register(
        {.name = "Sightline/Skybox",
         .vertex = kSkyVertex,
         .fragment = kSkyFragment,
         .properties = {Prop("_Color", T::Color, {0.35f, 0.55f, 0.85f, 1}),
                        Prop("_GradientHorizonColor", T::Color, {0.8f, 0.85f, 0.9f, 1}),
                        Prop("_GroundColor", T::Color, {0.4f, 0.38f, 0.36f, 1}),
                        Prop("_SunColor", T::Color, {1, 0.95f, 0.85f, 1}),
                        Prop("_SunSize", T::Float, Vec4(0.03f)), Prop("_Exposure", T::Float, Vec4(1))},
         .queue = queue::kBackground,
         .depthWrite = false,
         .cull = CullMode::Off,
         .castsShadows = false});
    {
        ShaderSource s{.name = "Sightline/Skybox6Sided",
                       .vertex = kSkyVertex,
                       .fragment = kSky6Fragment,
                       .queue = queue::kBackground,
                       .depthWrite = false,
                       .cull = CullMode::Off,
                       .castsShadows = false};
        // Adds twelve textures, two a side: "_FrontTex" also gives "_FrontTex_Dst". The names must
        // match the samplers in kSky6Fragment. The twin is built with braces because its name is a
        // std::string, while Prop takes a const char*.
        for (const char* side : {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"}) {
            s.properties.push_back(Prop(side, T::Texture, Vec4(0.5f)));
            s.properties.push_back({std::string(side) + "_Dst", T::Texture, Vec4(0.5f)});
        }
        // At 0 only the first six pictures show and at 1 only their twins; 0.25 mixes three parts
        // to one. The shader clamps values outside that range.
        s.properties.push_back(Prop("_Lerp", T::Float, Vec4(0)));
        s.properties.push_back(Prop("_Tint", T::Color, Vec4(1)));
        s.properties.push_back(Prop("_Exposure", T::Float, Vec4(1)));
        Shader::Register(std::move(s));
    }
    // With the depth test always passing and no depth written, what overlaps what is settled by
    // draw order alone. Culling is off, so an element mirrored by a negative scale still shows.
    Shader::Register(
        {.name = "Sightline/UI",
         .vertex = kUiVertex,
         .fragment = kUiFragment,
         .properties = {Prop("_Color", T::Color, Vec4(1)), Prop("_MainTex", T::Texture, Vec4(1))},
         .queue = queue::kOverlay,
         .blend = BlendMode::Alpha,
         .depthWrite = false,
         .depthTest = DepthTest::Always,
         .cull = CullMode::Off,
         .castsShadows = false});
    // The tuples must all deduce to one type, here two const char* and a BlendMode, or the braces
    // would not form a list to loop over. The two particle shaders differ only in how they blend.
    for (auto [name, fragment, blend] :
         {std::tuple{"Sightline/Sprite", kSpriteFragment, BlendMode::Alpha},
          std::tuple{"Sightline/Particle", kParticleFragment, BlendMode::Alpha},
          std::tuple{"Sightline/ParticleAdditive", kParticleFragment, BlendMode::Additive}}) {
        ShaderSource s{
            .name = name,
            .vertex = kMeshVertex,
            .fragment = fragment,
            .properties = {Prop("_Color", T::Color, Vec4(1)), Prop("_MainTex", T::Texture, Vec4(1))},
            .queue = queue::kTransparent,
            .blend = blend,
            .depthWrite = false,
            .cull = CullMode::Off,
            .castsShadows = false};
        // Compared as a string_view because name is a const char*, where != would compare
        // addresses. Only kParticleFragment has _Soft; at 1 the alpha is full out to half the
        // quad's radius and gone at the rim, so at 0.75 it is halved.
        if (std::string_view(name) != "Sightline/Sprite")
            s.properties.push_back(Prop("_Soft", T::Float, Vec4(1)));
        Shader::Register(std::move(s));
    }
    // Written with an alpha of 1, so the track's colour covers what lies behind. The black
    // _TintColor adds no light until a material sets one: (1, 0.5, 0) on a white texel with _Glow
    // 2 adds (2, 1, 0), before fog.
    Shader::Register({.name = "Sightline/Beam",
                      .vertex = kMeshVertex,
                      .fragment = kBeamFragment,
                      .properties = {Prop("_Color", T::Color, {0.1f, 0.1f, 0.12f, 1}),
                                     Prop("_TintColor", T::Color, Vec4(0, 0, 0, 1)),
                                     Prop("_Glow", T::Float, Vec4(2)), Prop("_MainTex", T::Texture, Vec4(0))},
                      .castsShadows = false});
    Shader::Register({.name = "Sightline/Error", .vertex = kMeshVertex, .fragment = kErrorFragment});
    // Registered under a shared constant instead of a literal, so a lookup through the same
    // constant cannot drift from the name used here.
    Shader::Register({.name = kShadowCasterShader, .vertex = kShadowVertex, .fragment = kShadowFragment});
    // The copy neither obeys nor changes the depth already in the target, so it reaches every
    // pixel that the full-screen shape covers.
    Shader::Register({.name = kBlitShader,
                      .vertex = kFullScreenVertexSource,
                      .fragment = kBlitFragment,
                      .properties = {Prop("_MainTex", T::Texture, Vec4(1))},
                      .depthWrite = false,
                      .depthTest = DepthTest::Always,
                      .cull = CullMode::Off,
                      .castsShadows = false});
    // The mirror shader has its own registration function; calling it here means one call installs
    // it along with the rest.
    RegisterMirrorShader();
}

}  // namespace sl
