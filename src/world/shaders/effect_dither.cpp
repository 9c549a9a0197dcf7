#include <string>

#include "platform/render/builtin_shaders.h"
#include "platform/render/shader.h"
#include "world/shaders/effect_shaders.h"

namespace sl {
namespace {

// The pattern's threshold for this block of pixels, centred on 0; the pattern repeats every its
// own size in blocks.
constexpr const char* kPattern = R"(
uniform sampler2D _PatternTex;
float Threshold(vec2 block) {
    ivec2 size = max(textureSize(_PatternTex, 0), ivec2(1));
    ivec2 at = ivec2(mod(block, vec2(size)));
    return texelFetch(_PatternTex, at, 0).r - 0.5;
}
)";

// The picture in blocks of "_ReduceResolution" pixels, each pushed by the pattern and snapped to
// the nearest of the "_PaletteSize" colours of "_Palette" (or to four levels a channel without one).
constexpr const char* kDitheringFragment = R"(
uniform sampler2D _MainTex;
uniform float _ReduceResolution;
uniform int _PaletteSize;
uniform vec4 _Palette[kMaxPalette];
in vec2 v_Uv;
void main() {
    vec2 size = vec2(textureSize(_MainTex, 0));
    float block = max(_ReduceResolution, 1.0);
    vec2 cell = floor(v_Uv * size / block);
    vec3 c = texture(_MainTex, min((cell + 0.5) * block / size, vec2(1.0))).rgb;
    float t = Threshold(cell);
    int count = min(_PaletteSize, kMaxPalette);
    if (count <= 0) {
        sl_FragColor = vec4(clamp(floor(c * 3.0 + 0.5 + t) / 3.0, 0.0, 1.0), 1.0);
        return;
    }
    vec3 pushed = c + t * 0.35;
    vec3 best = _Palette[0].rgb;
    float bestDistance = 1e9;
    for (int i = 0; i < kMaxPalette; ++i) {
        if (i >= count) break;
        vec3 d = pushed - _Palette[i].rgb;
        float distance = dot(d, d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = _Palette[i].rgb;
        }
    }
    sl_FragColor = vec4(best, 1.0);
}
)";

// Two levels a channel at full resolution: the pattern alone decides each pixel.
constexpr const char* kSimpleDitheringFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_Uv;
void main() {
    vec2 size = vec2(textureSize(_MainTex, 0));
    vec3 c = texture(_MainTex, v_Uv).rgb;
    float t = Threshold(floor(v_Uv * size));
    sl_FragColor = vec4(step(vec3(0.5), c + t), 1.0);
}
)";

ShaderSource FullScreen(std::string_view name, std::string fragment) {
    return {.name = std::string(name),
            .vertex = kFullScreenVertexSource,
            .fragment = std::move(fragment),
            .depthWrite = false,
            .depthTest = DepthTest::Always,
            .cull = CullMode::Off,
            .castsShadows = false};
}

}  // namespace

void RegisterDitherShaders() {
    using T = ShaderPropertyType;
    const std::string limit =
        "const int kMaxPalette = " + std::to_string(effect_shader::kMaxPaletteSize) + ";\n";
    ShaderSource palette = FullScreen(effect_shader::kDithering, limit + kPattern + kDitheringFragment);
    palette.properties = {{"_MainTex", T::Texture, Vec4(1)},
                          {"_PatternTex", T::Texture, Vec4(0)},
                          {"_ReduceResolution", T::Float, Vec4(4)},
                          {"_PaletteSize", T::Float, Vec4(0)},
                          {"_Palette", T::VectorArray, Vec4(0)}};
    Shader::Register(std::move(palette));
    ShaderSource simple =
        FullScreen(effect_shader::kSimpleDithering, std::string(kPattern) + kSimpleDitheringFragment);
    simple.properties = {{"_MainTex", T::Texture, Vec4(1)}, {"_PatternTex", T::Texture, Vec4(0)}};
    Shader::Register(std::move(simple));
}

void RegisterWorldEffectShaders() {
    RegisterTranslucentShaders();
    RegisterSurfaceEffectShaders();
    RegisterDitherShaders();
}

}  // namespace sl
