#pragma once
/// The sky's own shaders: "Sightline/Sky/Dome" (a dome shaded from "_GradientHorizonColor" at the
/// horizon to "_Color" overhead), "Sightline/Sky/Moon" (a glowing disc tinted by "_MoonColor"),
/// "Sightline/Sky/Star" (a twinkling point of light) and "Sightline/Sky/Water" (a surface showing
/// its planar reflection, rippled, over the water's colour). The skybox that blends six sides
/// toward their "_Dst" twins by "_Lerp" is the engine's "Sightline/Skybox6Sided".

namespace sl {

/// Adds or renews them; called once per engine, before content materials are read.
void RegisterSkyShaders();

}  // namespace sl
