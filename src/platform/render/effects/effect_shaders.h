#pragma once
/// The shaders of the camera image effects, registered at first use under "Hidden/Effects/...".

#include <string_view>

namespace sl {

class Shader;

namespace effect_shader {
inline constexpr std::string_view kBloomPrefilter = "Hidden/Effects/BloomPrefilter";
inline constexpr std::string_view kBloomBlur = "Hidden/Effects/BloomBlur";
inline constexpr std::string_view kBloomComposite = "Hidden/Effects/BloomComposite";
inline constexpr std::string_view kTonemapping = "Hidden/Effects/Tonemapping";
inline constexpr std::string_view kEdgeDetection = "Hidden/Effects/EdgeDetection";
inline constexpr std::string_view kSunShaftsMask = "Hidden/Effects/SunShaftsMask";
inline constexpr std::string_view kSunShaftsBlur = "Hidden/Effects/SunShaftsBlur";
inline constexpr std::string_view kSunShaftsComposite = "Hidden/Effects/SunShaftsComposite";
inline constexpr std::string_view kScreenRipple = "Hidden/Effects/ScreenRipple";
/// Edge smoothing and the folded effects in one pass (final_pass.h).
inline constexpr std::string_view kFinalPass = "Hidden/Effects/FinalPass";
}  // namespace effect_shader

/// The bloom's and tonemapping's variant that maps colours through a colour table.
inline constexpr std::string_view kColorTableKeyword = "COLOR_TABLE";
/// Edge detection's variant for samples a whole number of pixels apart.
inline constexpr std::string_view kWholePixelsKeyword = "WHOLE_PIXELS";

// What the final pass does, each switched on by its part.
inline constexpr std::string_view kSmoothEdgesKeyword = "SMOOTH_EDGES";
inline constexpr std::string_view kBloomKeyword = "BLOOM";
inline constexpr std::string_view kBloomTableKeyword = "BLOOM_TABLE";
inline constexpr std::string_view kTonemappingKeyword = "TONEMAPPING";
inline constexpr std::string_view kToneTableKeyword = "TONE_TABLE";
inline constexpr std::string_view kEdgesKeyword = "EDGES";
/// Outlines from samples one pixel apart, sharing the smoothing's.
inline constexpr std::string_view kEdgeStepOneKeyword = "EDGE_STEP_ONE";

/// The shaft pictures are this many times smaller than the picture, each way.
inline constexpr int kEffectDownsample = 4;
/// Bloom's glow picture is smaller still: a glow is soft, and its blur is then almost free.
inline constexpr int kGlowDownsample = 8;
/// Samples each sun-shaft blur pass takes on its way toward the sun.
inline constexpr int kSunShaftSamples = 8;

/// (Re)registers every effect shader, putting back any that was replaced.
void RegisterEffectShaders();
/// The effect shader of that name, registering them all the first time.
Shader* FindEffectShader(std::string_view name);

}  // namespace sl
