#include "platform/render/effects/effect_shaders.h"

#include <string>

#include "platform/render/builtin_shaders.h"
#include "platform/render/shader.h"

namespace sl {
namespace {

// A colour table is a strip of n squares of n x n: blue picks the square from the left, red grows
// to the right inside it and green from the bottom row up. Level 0 only: neighbouring pixels look
// far apart in the table, which would pick a blurred mip level. Without a table (COLOR_TABLE off)
// the look-up is compiled out, as the software driver would run it even when its weight is 0.
constexpr const char* kColorTable = R"(
uniform sampler2D _LutTex;
uniform float _LutContribute;
vec3 LookUp(vec3 c) {
    vec2 size = vec2(textureSize(_LutTex, 0));
    float n = size.y;
    c = clamp(c, 0.0, 1.0);
    float slice = c.b * (n - 1.0);
    float s0 = floor(slice);
    float s1 = min(s0 + 1.0, n - 1.0);
    vec2 inner = c.rg * (n - 1.0) + 0.5;
    vec3 a = textureLod(_LutTex, vec2((s0 * n + inner.x) / size.x, inner.y / size.y), 0.0).rgb;
    vec3 b = textureLod(_LutTex, vec2((s1 * n + inner.x) / size.x, inner.y / size.y), 0.0).rgb;
    return mix(a, b, slice - s0);
}
vec3 Grade(vec3 c) {
#ifdef COLOR_TABLE
    return mix(c, LookUp(c), _LutContribute);
#else
    return c;
#endif
}
)";

// The source pixel under this one, for passes whose source is the size of their target: the same
// value as a filtered tap at the texel's centre, for far less work on a software driver.
constexpr const char* kSourceTexel = R"(
vec4 SourceTexel(sampler2D source, vec2 uv) {
    ivec2 size = textureSize(source, 0);
    return texelFetch(source, clamp(ivec2(uv * vec2(size)), ivec2(0), size - 1), 0);
}
)";

// The mean of `Bright` over the source pixels under this pixel of a smaller target. Each pixel is
// judged on its own before the mean, so that a small bright spot is not averaged below the threshold.
constexpr const char* kDownsampleBright = R"(
uniform sampler2D _MainTex;
uniform float _Threshold;
in vec2 v_Uv;
// Perceived brightness, so that a pale blue sky does not shine like a lamp.
float Brightness(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }
float Excess(vec3 c) {
    float b = Brightness(c);
    return clamp((b - _Threshold) / max(1.0 - _Threshold, 1e-4), 0.0, 1.0);
}
vec3 Bright(vec3 c);
vec3 MeanBright() {
    ivec2 base = ivec2(gl_FragCoord.xy) * kDownsample;
    ivec2 last = textureSize(_MainTex, 0) - 1;
    vec3 sum = vec3(0.0);
    for (int y = 0; y < kDownsample; ++y) {
        for (int x = 0; x < kDownsample; ++x) sum += Bright(texelFetch(_MainTex, min(base + ivec2(x, y), last), 0).rgb);
    }
    return sum / float(kDownsample * kDownsample);
}
)";

// Keeps what is brighter than the threshold, its excess stretched to the full range: in an 8-bit
// picture nothing is brighter than white, so white itself must glow fully.
constexpr const char* kBloomPrefilterFragment = R"(
vec3 Bright(vec3 c) { return c * Excess(c); }
void main() { sl_FragColor = vec4(MeanBright(), 1.0); }
)";

// A nine-tap Gaussian along one axis in five bilinear taps.
constexpr const char* kBloomBlurFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Direction;
in vec2 v_Uv;
void main() {
    vec2 step = _Direction.xy / vec2(textureSize(_MainTex, 0));
    vec3 c = texture(_MainTex, v_Uv).rgb * 0.2270270;
    c += texture(_MainTex, v_Uv + step * 1.3846154).rgb * 0.3162162;
    c += texture(_MainTex, v_Uv - step * 1.3846154).rgb * 0.3162162;
    c += texture(_MainTex, v_Uv + step * 3.2307692).rgb * 0.0702703;
    c += texture(_MainTex, v_Uv - step * 3.2307692).rgb * 0.0702703;
    sl_FragColor = vec4(c, 1.0);
}
)";

constexpr const char* kBloomCompositeFragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _BloomTex;
uniform float _Intensity;
in vec2 v_Uv;
void main() {
    vec4 source = SourceTexel(_MainTex, v_Uv);
    vec3 c = clamp(source.rgb + texture(_BloomTex, v_Uv).rgb * _Intensity, 0.0, 1.0);
    sl_FragColor = vec4(Grade(c), source.a);
}
)";

// Exposure, then a curve that shows `_WhitePoint` as white and bends what lies below it, so that
// exposed values above 1 keep their order instead of clipping; then balance, saturation, contrast
// and the colour table.
constexpr const char* kTonemappingFragment = R"(
uniform sampler2D _MainTex;
uniform float _Exposure;
uniform float _WhitePoint;
uniform float _Saturation;
uniform float _Contrast;
uniform vec4 _ColorFilter;
in vec2 v_Uv;
void main() {
    vec4 source = SourceTexel(_MainTex, v_Uv);
    vec3 c = source.rgb * _Exposure;
    float w = max(_WhitePoint, 1e-4);
    c = c * (1.0 + c / (w * w)) / (1.0 + c);
    c *= _ColorFilter.rgb;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, _Saturation);
    c = clamp((c - 0.5) * _Contrast + 0.5, 0.0, 1.0);
    sl_FragColor = vec4(Grade(c), source.a);
}
)";

// Sobel on each colour channel, so that two faces of equal brightness but other hue still part.
// A whole number of pixels between samples reads texels straight (WHOLE_PIXELS).
constexpr const char* kEdgeDetectionFragment = R"(
uniform sampler2D _MainTex;
uniform float _Threshold;
uniform float _SampleDistance;
uniform float _EdgesOnly;
uniform vec4 _EdgeColor;
uniform vec4 _BackgroundColor;
in vec2 v_Uv;
vec3 At(float x, float y) {
#ifdef WHOLE_PIXELS
    ivec2 size = textureSize(_MainTex, 0);
    ivec2 p = ivec2(v_Uv * vec2(size)) + ivec2(vec2(x, y) * _SampleDistance);
    return texelFetch(_MainTex, clamp(p, ivec2(0), size - 1), 0).rgb;
#else
    vec2 t = _SampleDistance / vec2(textureSize(_MainTex, 0));
    return texture(_MainTex, v_Uv + t * vec2(x, y)).rgb;
#endif
}
void main() {
    vec3 tl = At(-1.0, 1.0), tc = At(0.0, 1.0), tr = At(1.0, 1.0);
    vec3 ml = At(-1.0, 0.0), mr = At(1.0, 0.0);
    vec3 bl = At(-1.0, -1.0), bc = At(0.0, -1.0), br = At(1.0, -1.0);
    vec3 gx = (tr + 2.0 * mr + br) - (tl + 2.0 * ml + bl);
    vec3 gy = (tl + 2.0 * tc + tr) - (bl + 2.0 * bc + br);
    vec3 g = sqrt(gx * gx + gy * gy) * 0.25;
    float gradient = max(g.r, max(g.g, g.b));
    float edge = smoothstep(_Threshold, _Threshold * 2.0 + 1e-4, gradient) * _EdgeColor.a;
    vec4 source = SourceTexel(_MainTex, v_Uv);
    vec3 base = mix(source.rgb, _BackgroundColor.rgb, _EdgesOnly);
    sl_FragColor = vec4(mix(base, _EdgeColor.rgb, edge), source.a);
}
)";

// What is bright enough to shine, fading out with the distance from the sun on screen.
constexpr const char* kSunShaftsMaskFragment = R"(
uniform vec4 _SunPosition;
uniform float _MaxRadius;
vec3 Bright(vec3 c) { return vec3(Excess(c)); }
void main() {
    vec2 size = vec2(textureSize(_MainTex, 0));
    vec2 d = (v_Uv - _SunPosition.xy) * vec2(size.x / size.y, 1.0);
    float falloff = clamp(1.0 - length(d) / max(_MaxRadius, 1e-4), 0.0, 1.0);
    sl_FragColor = vec4(MeanBright() * falloff, 1.0);
}
)";

// Averages the mask along the way toward the sun: light streams out past whatever blocks it.
constexpr const char* kSunShaftsBlurFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _SunPosition;
uniform float _BlurStep;
in vec2 v_Uv;
void main() {
    vec2 step = (_SunPosition.xy - v_Uv) * _BlurStep;
    vec2 p = v_Uv;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < kSamples; ++i) {
        sum += texture(_MainTex, p).rgb;
        p += step;
    }
    sl_FragColor = vec4(sum / float(kSamples), 1.0);
}
)";

// A screen blend: the shafts brighten, never darken, and never push a colour past white.
constexpr const char* kSunShaftsCompositeFragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _ShaftsTex;
uniform vec4 _SunColor;
uniform float _Intensity;
in vec2 v_Uv;
void main() {
    vec4 source = SourceTexel(_MainTex, v_Uv);
    vec3 shafts = clamp(texture(_ShaftsTex, v_Uv).rgb * _SunColor.rgb * _Intensity, 0.0, 1.0);
    sl_FragColor = vec4(1.0 - (1.0 - source.rgb) * (1.0 - shafts), source.a);
}
)";

// A ring that runs out from the centre and dies away, pushing the picture along its radius.
constexpr const char* kScreenRippleFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Center;
uniform float _Progress;
uniform float _Amplitude;
uniform float _Wavelength;
uniform float _Reach;
in vec2 v_Uv;
void main() {
    vec2 size = vec2(textureSize(_MainTex, 0));
    vec2 aspect = vec2(size.x / size.y, 1.0);
    vec2 d = (v_Uv - _Center.xy) * aspect;
    float dist = length(d);
    float x = dist - _Progress * _Reach;
    float width = 2.0 * _Wavelength;
    float envelope = exp(-(x * x) / (width * width)) * (1.0 - _Progress);
    float wave = sin(x / max(_Wavelength, 1e-4) * 6.2831853) * envelope * _Amplitude;
    vec2 direction = dist > 1e-5 ? d / dist : vec2(0.0);
    sl_FragColor = texture(_MainTex, v_Uv + direction * wave / aspect);
}
)";

ShaderProperty Float(const char* name, float value) {
    return {name, ShaderPropertyType::Float, Vec4(value)};
}
ShaderProperty Sampler(const char* name) {
    return {name, ShaderPropertyType::Texture, Vec4(1)};
}
ShaderProperty Colour(const char* name, Vec4 value) {
    return {name, ShaderPropertyType::Color, value};
}
ShaderProperty Vector(const char* name, Vec4 value) {
    return {name, ShaderPropertyType::Vector, value};
}

void Add(std::string_view name, std::string fragment, std::vector<ShaderProperty> properties,
         std::vector<std::string> keywords = {}) {
    ShaderSource s{
        .name = std::string(name), .vertex = kFullScreenVertexSource, .fragment = std::move(fragment)};
    s.properties = std::move(properties);
    s.keywords = std::move(keywords);
    s.depthWrite = false;
    s.depthTest = DepthTest::Always;
    s.cull = CullMode::Off;
    s.castsShadows = false;
    Shader::Register(std::move(s));
}

/// The downsampling prelude, then `fragment`.
std::string Downsampling(const char* fragment) {
    return "const int kDownsample = " + std::to_string(kEffectDownsample) + ";\n" + kDownsampleBright +
           fragment;
}

bool gRegistered = false;

}  // namespace

void RegisterEffectShaders() {
    gRegistered = true;
    namespace n = effect_shader;
    Add(n::kBloomPrefilter, Downsampling(kBloomPrefilterFragment),
        {Sampler("_MainTex"), Float("_Threshold", 0.9f)});
    Add(n::kBloomBlur, kBloomBlurFragment, {Sampler("_MainTex"), Vector("_Direction", {1, 0, 0, 0})});
    Add(n::kBloomComposite, std::string(kSourceTexel) + kColorTable + kBloomCompositeFragment,
        {Sampler("_MainTex"), Sampler("_BloomTex"), Sampler("_LutTex"), Float("_Intensity", 1),
         Float("_LutContribute", 0)},
        {std::string(kColorTableKeyword)});
    Add(n::kTonemapping, std::string(kSourceTexel) + kColorTable + kTonemappingFragment,
        {Sampler("_MainTex"), Sampler("_LutTex"), Float("_LutContribute", 0), Float("_Exposure", 1),
         Float("_WhitePoint", 1), Float("_Saturation", 1), Float("_Contrast", 1),
         Colour("_ColorFilter", Vec4(1))},
        {std::string(kColorTableKeyword)});
    Add(n::kEdgeDetection, std::string(kSourceTexel) + kEdgeDetectionFragment,
        {Sampler("_MainTex"), Float("_Threshold", 0.1f), Float("_SampleDistance", 1), Float("_EdgesOnly", 0),
         Colour("_EdgeColor", {0, 0, 0, 1}), Colour("_BackgroundColor", Vec4(1))},
        {std::string(kWholePixelsKeyword)});
    Add(n::kSunShaftsMask, Downsampling(kSunShaftsMaskFragment),
        {Sampler("_MainTex"), Vector("_SunPosition", {0.5f, 0.5f, 0, 0}), Float("_Threshold", 0.88f),
         Float("_MaxRadius", 0.75f)});
    Add(n::kSunShaftsBlur,
        "const int kSamples = " + std::to_string(kSunShaftSamples) + ";\n" + kSunShaftsBlurFragment,
        {Sampler("_MainTex"), Vector("_SunPosition", {0.5f, 0.5f, 0, 0}), Float("_BlurStep", 0.1f)});
    Add(n::kSunShaftsComposite, std::string(kSourceTexel) + kSunShaftsCompositeFragment,
        {Sampler("_MainTex"), Sampler("_ShaftsTex"), Colour("_SunColor", Vec4(1)), Float("_Intensity", 1)});
    Add(n::kScreenRipple, kScreenRippleFragment,
        {Sampler("_MainTex"), Vector("_Center", {0.5f, 0.5f, 0, 0}), Float("_Progress", 0),
         Float("_Amplitude", 0.015f), Float("_Wavelength", 0.08f), Float("_Reach", 1.2f)});
}

Shader* FindEffectShader(std::string_view name) {
    if (!gRegistered) RegisterEffectShaders();
    return Shader::Find(name);
}

}  // namespace sl
