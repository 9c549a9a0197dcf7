#pragma once
/// Models' clips played by the animation module: the library hands out each model's animation as
/// the clip "<model>/<clip>", whose tracks drive the nodes of the `ModelRenderer` on the animated
/// object, blended and faded like any other track.

namespace sl {

class AnimationLibrary;

/// Installs the channel through which node tracks reach a drawn model's pose, and makes `library`
/// find clips in models. Called once at start-up, after the animation system is made.
void ConnectModelAnimation(AnimationLibrary& library);

}  // namespace sl
