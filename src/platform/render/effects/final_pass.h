#pragma once
/// The last full-screen pass of a camera's picture. Drawn on the processor, every pass over the
/// whole picture costs about as much as any other, so edge smoothing and a leading run of the
/// engine's own effects in the order bloom, tonemapping, edge detection share one: each effect sets
/// its part of the pass and draws its smaller pictures first. Other effects, and those after the
/// run, keep passes of their own.

#include <vector>

#include "platform/render/effects/post_effect.h"

namespace sl {

class FinalPass {
public:
    /// The effects, from the first of `effects`, that fold into the pass: engine effects in stage
    /// order, each stage once.
    static std::vector<PostEffect*> Foldable(const std::vector<ImageEffect*>& effects);

    /// Draws `source` into `destination` (none: the camera's output), smoothing its edges when
    /// `smoothEdges`, through `folded`. False, with nothing drawn, when the pass cannot run here.
    bool Draw(const RenderTextureRef& source, RenderTexture* destination, bool smoothEdges,
              const std::vector<PostEffect*>& folded);

private:
    MaterialRef material_;
};

}  // namespace sl
