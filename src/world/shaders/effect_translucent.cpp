#include <string>

#include "platform/render/shader.h"
#include "world/shaders/effect_mesh_vertex.h"
#include "world/shaders/effect_shaders.h"

namespace sl {
namespace {

// Thin glassy bodies: light from behind shines through (the wrap term), the edge facing away from
// the viewer thickens the colour, and the emissive variants add "_TintColor" x "_ColorScale" so
// that bloom and flickers catch them. The cheap twins keep the picture and the emission but drop
// the lighting. A stored lightmap, when one is given, darkens the surface.
constexpr const char* kTranslucentFragment = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform sampler2D _LightMap;
uniform float _Translucency;
#ifdef EMISSIVE
uniform vec4 _TintColor;
uniform float _ColorScale;
#endif
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec2 v_Uv;
in vec2 v_LightUv;
in vec4 v_Color;
void main() {
    vec4 albedo = texture(_MainTex, v_Uv) * _Color * v_Color;
    vec3 baked = texture(_LightMap, v_LightUv).rgb;
#ifdef LOW_QUALITY
    vec3 color = albedo.rgb * baked;
    float alpha = albedo.a;
#else
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec3 viewDir = normalize(sl_CameraPos.xyz - v_WorldPos);
    float facing = abs(dot(n, viewDir));
    vec3 lit = sl_Ambient(n) + sl_MainLight(n, v_WorldPos);
    vec3 through = sl_MainLightColor * max(0.0, dot(-n, sl_MainLightDir.xyz)) * _Translucency;
    vec3 color = albedo.rgb * (lit + through) * baked;
    float alpha = clamp(albedo.a * mix(1.6, 1.0, facing), 0.0, 1.0);
#endif
#ifdef EMISSIVE
    color += _TintColor.rgb * _ColorScale;
#endif
#ifndef NO_FOG
    color = sl_Fog(color, v_WorldPos);
#endif
    sl_FragColor = vec4(color, alpha);
}
)";

struct Variant {
    std::string_view name;
    const char* defines;
    bool emissive;
};

}  // namespace

void RegisterTranslucentShaders() {
    using T = ShaderPropertyType;
    const Variant variants[] = {
        {effect_shader::kTranslucentPairs[0].full, "", false},
        {effect_shader::kTranslucentPairs[0].lowQuality, "#define LOW_QUALITY 1\n", false},
        {effect_shader::kTranslucentPairs[1].full, "#define EMISSIVE 1\n", true},
        {effect_shader::kTranslucentPairs[1].lowQuality, "#define EMISSIVE 1\n#define LOW_QUALITY 1\n", true},
        {effect_shader::kTranslucentPairs[2].full, "#define NO_FOG 1\n", false},
        {effect_shader::kTranslucentPairs[2].lowQuality, "#define NO_FOG 1\n#define LOW_QUALITY 1\n", false},
    };
    for (const Variant& v : variants) {
        ShaderSource s{.name = std::string(v.name),
                       .vertex = effect_shader::kMeshVertex,
                       .fragment = std::string(v.defines) + kTranslucentFragment,
                       .queue = queue::kTransparent,
                       .blend = BlendMode::Alpha,
                       .depthWrite = false,
                       .castsShadows = false};
        s.properties = {{"_Color", T::Color, {1, 1, 1, 0.6f}},
                        {"_MainTex", T::Texture, Vec4(1)},
                        {"_LightMap", T::Texture, Vec4(1)},
                        {"_Translucency", T::Float, Vec4(0.5f)}};
        if (v.emissive) {
            s.properties.push_back({"_TintColor", T::Color, {0.5f, 0.5f, 0.5f, 1}});
            s.properties.push_back({"_ColorScale", T::Float, Vec4(1)});
        }
        Shader::Register(std::move(s));
    }
}

}  // namespace sl
