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
}  // namespace effect_shader

/// The bloom's and tonemapping's variant that maps colours through a colour table.
inline constexpr std::string_view kColorTableKeyword = "COLOR_TABLE";
/// Edge detection's variant for samples a whole number of pixels apart.
inline constexpr std::string_view kWholePixelsKeyword = "WHOLE_PIXELS";

/// The glow and shaft pictures are this many times smaller than the picture, each way.
inline constexpr int kEffectDownsample = 4;
/// Samples each sun-shaft blur pass takes on its way toward the sun.
inline constexpr int kSunShaftSamples = 8;

/// (Re)registers every effect shader, putting back any that was replaced.
void RegisterEffectShaders();
/// The effect shader of that name, registering them all the first time.
Shader* FindEffectShader(std::string_view name);

}  // namespace sl
