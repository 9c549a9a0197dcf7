#pragma once
/// What clips drive that the drawing module owns: the material values of an object's renderer, and
/// the nodes of the `ModelRenderer` on the animated object, whose model's animations the library
/// hands out as the clips "<model>/<clip>"; both blend and fade like any other track.

namespace sl {

class AnimationLibrary;

/// Installs the channels through which material and node tracks reach the drawing module, and makes
/// `library` find clips in models. Called once at start-up, after the animation system is made.
void ConnectAnimation(AnimationLibrary& library);

}  // namespace sl
