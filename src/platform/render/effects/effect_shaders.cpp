#include "platform/render/effects/effect_shaders.h"

#include <string>

#include "platform/render/builtin_shaders.h"
#include "platform/render/shader.h"

namespace sl {
namespace {

// A colour table is a strip of n squares of n x n: blue picks the square from the left, red grows
// to the right inside it and green from the bottom row up. Level 0 only: neighbouring pixels look
// far apart in the table, which would pick a blurred mip level.
constexpr const char* kColorTable = R"(
vec3 LookUp(sampler2D table, vec3 c) {
    vec2 size = vec2(textureSize(table, 0));
    float n = size.y;
    c = clamp(c, 0.0, 1.0);
    float slice = c.b * (n - 1.0);
    float s0 = floor(slice);
    float s1 = min(s0 + 1.0, n - 1.0);
    vec2 inner = c.rg * (n - 1.0) + 0.5;
    vec3 a = textureLod(table, vec2((s0 * n + inner.x) / size.x, inner.y / size.y), 0.0).rgb;
    vec3 b = textureLod(table, vec2((s1 * n + inner.x) / size.x, inner.y / size.y), 0.0).rgb;
    return mix(a, b, slice - s0);
}
)";

// Without a table (COLOR_TABLE off) the look-up is compiled out, as the software driver would run
// it even when its weight is 0.
constexpr const char* kGrade = R"(
uniform sampler2D _LutTex;
uniform float _LutContribute;
vec3 Grade(vec3 c) {
#ifdef COLOR_TABLE
    return mix(c, LookUp(_LutTex, c), _LutContribute);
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

// The mean of `Bright` over the source pixels under this pixel of a smaller target. Each filtered
// tap is the mean of a square of two by two pixels, judged before the mean over the squares: a small
// bright spot is not averaged below the threshold by all its surroundings.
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
    vec2 texel = 1.0 / vec2(textureSize(_MainTex, 0));
    vec2 base = (floor(gl_FragCoord.xy) * float(kDownsample) + 1.0) * texel;
    vec3 sum = vec3(0.0);
    for (int y = 0; y < kDownsample / 2; ++y) {
        for (int x = 0; x < kDownsample / 2; ++x) sum += Bright(texture(_MainTex, base + vec2(x, y) * 2.0 * texel).rgb);
    }
    return sum / float(kDownsample * kDownsample / 4);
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
// exposed values above 1 keep their order instead of clipping; then balance, saturation and contrast.
constexpr const char* kToneCurve = R"(
uniform float _Exposure;
uniform float _WhitePoint;
uniform float _Saturation;
uniform float _Contrast;
uniform vec4 _ColorFilter;
vec3 Tone(vec3 c) {
    c *= _Exposure;
    float w = max(_WhitePoint, 1e-4);
    c = c * (1.0 + c / (w * w)) / (1.0 + c);
    c *= _ColorFilter.rgb;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, _Saturation);
    return clamp((c - 0.5) * _Contrast + 0.5, 0.0, 1.0);
}
)";

constexpr const char* kTonemappingFragment = R"(
uniform sampler2D _MainTex;
in vec2 v_Uv;
void main() {
    vec4 source = SourceTexel(_MainTex, v_Uv);
    sl_FragColor = vec4(Grade(Tone(source.rgb)), source.a);
}
)";

// The gradient on each colour channel, so that two faces of equal brightness but other hue still
// part. The four diagonal neighbours alone find it as well as all eight for outlines between faces,
// at half the taps. A whole number of pixels between samples reads texels straight (WHOLE_PIXELS).
// Needs `_MainTex` and `v_Uv`.
constexpr const char* kEdgeLine = R"(
uniform float _Threshold;
uniform float _SampleDistance;
uniform float _EdgesOnly;
uniform vec4 _EdgeColor;
uniform vec4 _BackgroundColor;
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
// How strongly the line covers this pixel, from its diagonal neighbours.
float EdgeLine(vec3 tl, vec3 tr, vec3 bl, vec3 br) {
    vec3 gx = (tr + br) - (tl + bl);
    vec3 gy = (tl + tr) - (bl + br);
    // The steepest channel; one root for all three, as the root keeps their order.
    vec3 g = gx * gx + gy * gy;
    float gradient = sqrt(max(g.r, max(g.g, g.b))) * 0.5;
    return smoothstep(_Threshold, _Threshold * 2.0 + 1e-4, gradient) * _EdgeColor.a;
}
vec3 Outline(vec3 c, float edge) { return mix(mix(c, _BackgroundColor.rgb, _EdgesOnly), _EdgeColor.rgb, edge); }
)";

constexpr const char* kEdgeDetectionFragment = R"(
void main() {
    float edge = EdgeLine(At(-1.0, 1.0), At(1.0, 1.0), At(-1.0, -1.0), At(1.0, -1.0));
    vec4 source = SourceTexel(_MainTex, v_Uv);
    sl_FragColor = vec4(Outline(source.rgb, edge), source.a);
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

// Smooths the stair steps of edges in a finished picture, in place of multisampling. Along an
// edge the brightness barely changes, across it a lot: the four diagonal neighbours give the
// direction along it, and two taps either side along it blend each step into a ramp. Short
// directions are stretched, so shallow steps blend over more of their length. Only contrast is
// touched: shading and flat areas keep their pixels. The taps lie within half a pixel of the
// centre, so their mean is blended here from the eight neighbours already read: a filtered tap
// costs a software driver four reads and its weights.
constexpr const char* kSmoothing = R"(
const float kSpan = 2.0;
const float kDamp = 1.0 / 8.0;
const float kLeastDamp = 1.0 / 128.0;
const float kFaintContrast = 0.05;
const float kEdgeContrast = 0.2;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 Smoothed(vec3 centre, vec3 nwColor, vec3 neColor, vec3 swColor, vec3 seColor, vec3 n, vec3 s, vec3 e, vec3 w) {
    float nw = Luma(nwColor), ne = Luma(neColor), sw = Luma(swColor), se = Luma(seColor);
    float c = Luma(centre);
    float contrast = max(c, max(max(nw, ne), max(sw, se))) - min(c, min(min(nw, ne), min(sw, se)));
    vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float damp = max((nw + ne + sw + se) * 0.25 * kDamp, kLeastDamp);
    // The taps' offset in pixels, either way along the edge.
    vec2 o = clamp(along / (min(abs(along.x), abs(along.y)) + damp), -kSpan, kSpan) * 0.25;
    vec2 a = abs(o);
    vec3 diagonals = o.x * o.y >= 0.0 ? neColor + swColor : nwColor + seColor;
    vec3 smoothed = (1.0 - a.x) * (1.0 - a.y) * centre + 0.5 * (a.x * (1.0 - a.y) * (e + w) +
                    (1.0 - a.x) * a.y * (n + s) + a.x * a.y * diagonals);
    return mix(centre, smoothed, smoothstep(kFaintContrast, kEdgeContrast, contrast));
}
)";

// Smoothing, bloom's glow and table, tonemapping and its table, then outlines, in one read and
// write of the picture. Outlines are found in the picture as drawn, through tonemapping's curve:
// glow and tables change its gradients too little to move a line. At one pixel's distance they
// share the smoothing's taps (EDGE_STEP_ONE).
constexpr const char* kFinalPassFragment = R"(
uniform sampler2D _BloomTex;
uniform float _BloomIntensity;
uniform sampler2D _BloomLutTex;
uniform float _BloomLutContribute;
uniform sampler2D _ToneLutTex;
uniform float _ToneLutContribute;
#ifdef TONEMAPPING
#define EDGE_TAP(c) Tone(c)
#else
#define EDGE_TAP(c) (c)
#endif
// The neighbours come from one clamped centre at fixed offsets: at the border they are those of the
// pixel inside it, which no eye tells apart, and each tap saves its own clamp.
#define NEAR(x, y) texelFetchOffset(_MainTex, q, 0, ivec2(x, y)).rgb
void main() {
    ivec2 size = textureSize(_MainTex, 0);
    ivec2 p = clamp(ivec2(v_Uv * vec2(size)), ivec2(0), size - 1);
    ivec2 q = clamp(p, ivec2(1), max(size - 2, ivec2(1)));
    vec4 centre = texelFetch(_MainTex, p, 0);
    vec3 c = centre.rgb;
#if defined(SMOOTH_EDGES) || (defined(EDGES) && defined(EDGE_STEP_ONE))
    vec3 nw = NEAR(-1, 1), ne = NEAR(1, 1), sw = NEAR(-1, -1), se = NEAR(1, -1);
#endif
#ifdef SMOOTH_EDGES
    vec3 n = NEAR(0, 1), s = NEAR(0, -1), e = NEAR(1, 0), w = NEAR(-1, 0);
#endif
#ifdef EDGES
#ifdef EDGE_STEP_ONE
    float edge = EdgeLine(EDGE_TAP(nw), EDGE_TAP(ne), EDGE_TAP(sw), EDGE_TAP(se));
#else
    float edge = EdgeLine(EDGE_TAP(At(-1.0, 1.0)), EDGE_TAP(At(1.0, 1.0)), EDGE_TAP(At(-1.0, -1.0)),
                          EDGE_TAP(At(1.0, -1.0)));
#endif
#endif
#ifdef SMOOTH_EDGES
    c = Smoothed(c, nw, ne, sw, se, n, s, e, w);
#endif
#ifdef BLOOM
    c = clamp(c + texture(_BloomTex, v_Uv).rgb * _BloomIntensity, 0.0, 1.0);
#endif
#ifdef BLOOM_TABLE
    c = mix(c, LookUp(_BloomLutTex, c), _BloomLutContribute);
#endif
#ifdef TONEMAPPING
    c = Tone(c);
#ifdef TONE_TABLE
    c = mix(c, LookUp(_ToneLutTex, c), _ToneLutContribute);
#endif
#endif
#ifdef EDGES
    c = Outline(c, edge);
#endif
    sl_FragColor = vec4(c, centre.a);
}
)";

/// What passes that read one picture declare first.
constexpr const char* kPictureInput = R"(
uniform sampler2D _MainTex;
in vec2 v_Uv;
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

/// `properties` and what the tone curve reads.
std::vector<ShaderProperty> ToneProperties(std::vector<ShaderProperty> properties) {
    for (ShaderProperty p : {Float("_Exposure", 1), Float("_WhitePoint", 1), Float("_Saturation", 1),
                             Float("_Contrast", 1), Colour("_ColorFilter", Vec4(1))})
        properties.push_back(std::move(p));
    return properties;
}

/// `properties` and what outlines read.
std::vector<ShaderProperty> EdgeProperties(std::vector<ShaderProperty> properties) {
    for (ShaderProperty p : {Float("_Threshold", 0.1f), Float("_SampleDistance", 1), Float("_EdgesOnly", 0),
                             Colour("_EdgeColor", {0, 0, 0, 1}), Colour("_BackgroundColor", Vec4(1))})
        properties.push_back(std::move(p));
    return properties;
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

/// The downsampling prelude for a target `factor` times smaller, then `fragment`.
std::string Downsampling(int factor, const char* fragment) {
    return "const int kDownsample = " + std::to_string(factor) + ";\n" + kDownsampleBright + fragment;
}

bool gRegistered = false;

}  // namespace

void RegisterEffectShaders() {
    gRegistered = true;
    namespace n = effect_shader;
    Add(n::kBloomPrefilter, Downsampling(kGlowDownsample, kBloomPrefilterFragment),
        {Sampler("_MainTex"), Float("_Threshold", 0.9f)});
    Add(n::kBloomBlur, kBloomBlurFragment, {Sampler("_MainTex"), Vector("_Direction", {1, 0, 0, 0})});
    Add(n::kBloomComposite, std::string(kSourceTexel) + kColorTable + kGrade + kBloomCompositeFragment,
        {Sampler("_MainTex"), Sampler("_BloomTex"), Sampler("_LutTex"), Float("_Intensity", 1),
         Float("_LutContribute", 0)},
        {std::string(kColorTableKeyword)});
    Add(n::kTonemapping, std::string(kSourceTexel) + kColorTable + kGrade + kToneCurve + kTonemappingFragment,
        ToneProperties({Sampler("_MainTex"), Sampler("_LutTex"), Float("_LutContribute", 0)}),
        {std::string(kColorTableKeyword)});
    Add(n::kEdgeDetection, std::string(kSourceTexel) + kPictureInput + kEdgeLine + kEdgeDetectionFragment,
        EdgeProperties({Sampler("_MainTex")}), {std::string(kWholePixelsKeyword)});
    std::vector<ShaderProperty> final = {Sampler("_MainTex"),
                                         Sampler("_BloomTex"),
                                         Float("_BloomIntensity", 1),
                                         Sampler("_BloomLutTex"),
                                         Float("_BloomLutContribute", 0),
                                         Sampler("_ToneLutTex"),
                                         Float("_ToneLutContribute", 0)};
    Add(n::kFinalPass,
        std::string(kPictureInput) + kColorTable + kToneCurve + kEdgeLine + kSmoothing + kFinalPassFragment,
        EdgeProperties(ToneProperties(std::move(final))),
        {std::string(kSmoothEdgesKeyword), std::string(kBloomKeyword), std::string(kBloomTableKeyword),
         std::string(kTonemappingKeyword), std::string(kToneTableKeyword), std::string(kEdgesKeyword),
         std::string(kEdgeStepOneKeyword), std::string(kWholePixelsKeyword)});
    Add(n::kSunShaftsMask, Downsampling(kEffectDownsample, kSunShaftsMaskFragment),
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
