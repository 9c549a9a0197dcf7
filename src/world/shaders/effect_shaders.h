#pragma once
/// The shaders of the level's material effects and camera dithers: the translucent set with its
/// cheaper twins, the dissolve, the glow, the gallery floor's reflection, the blob shadow and the
/// two ordered dithers. Level data names them; `RegisterWorldEffectShaders` adds them before any
/// scene is read.

#include <array>
#include <string_view>

namespace sl {
namespace effect_shader {

/// A full-quality translucent shader and its low-quality twin.
struct TranslucentPair {
    std::string_view full;
    std::string_view lowQuality;
};

/// The default pairs a level's material manager switches between, in their fixed order.
inline constexpr std::array<TranslucentPair, 3> kTranslucentPairs{{
    {"Custom/Translucent(Custom Fog)", "Custom/Translucent_LQ(Custom Fog)"},
    {"Custom/Translucent_Emissive(Custom Fog)", "Custom/Translucent_Emissive_LQ(Custom Fog)"},
    {"Custom/Translucent(Without Fog)", "Custom/Translucent_LQ(Without Fog)"},
}};

inline constexpr std::string_view kDissolve = "Custom/Dissolve";
inline constexpr std::string_view kGlow = "Custom/Glow";
inline constexpr std::string_view kGalleryReflection = "Custom/GalleryReflection";
inline constexpr std::string_view kShadow = "Custom/Shadow";
inline constexpr std::string_view kDithering = "Custom/Dithering";
inline constexpr std::string_view kSimpleDithering = "Custom/SimpleDithering";

/// Palette colours the palette dither can hold; longer palettes use their first ones.
inline constexpr int kMaxPaletteSize = 32;

}  // namespace effect_shader

/// Adds (or puts back) every shader above; cheap to call again.
void RegisterWorldEffectShaders();

/// Parts of the registration, one per file.
void RegisterTranslucentShaders();
void RegisterSurfaceEffectShaders();
void RegisterDitherShaders();

}  // namespace sl
