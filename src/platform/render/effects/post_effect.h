#pragma once
/// Base of the engine's own camera image effects: before each picture it checks that the effect's
/// shaders can run here; when they cannot, the effect switches itself off and the picture passes
/// unchanged. Materials and scratch pictures are made at first use and dropped when it is off.

#include <memory>
#include <string_view>

#include "platform/render/image_effect.h"
#include "platform/render/texture.h"

namespace sl {

/// Where an engine effect sits in the shared final pass (final_pass.h); effects fold only in this order.
enum class FinalStage { None, Bloom, Tonemapping, EdgeDetection };

class PostEffect : public ImageEffect {
public:
    void OnRenderImage(const RenderTextureRef& source, RenderTexture* destination) final;

    /// The effect's place in the shared final pass; None keeps a pass of its own.
    virtual FinalStage Stage() const { return FinalStage::None; }
    /// Sets the effect's part of the final pass on `pass`, drawing any smaller picture it needs from
    /// `source` first. False when it cannot run here: it has then switched itself off.
    bool FoldInto(const RenderTextureRef& source, Material& pass);

protected:
    /// Makes or keeps the materials; false when the effect cannot run on this device.
    virtual bool CheckResources() = 0;
    /// Draws `source` into `destination` once the resources are there.
    virtual void Render(const RenderTextureRef& source, RenderTexture* destination) = 0;
    /// `FoldInto` once the resources are there; only effects with a stage have one.
    virtual void Fold(const RenderTextureRef& source, Material& pass) {}
    /// Forgets materials and scratch pictures.
    virtual void ReleaseResources() = 0;

    /// `material` when it already uses that effect shader, else a fresh one; none when the shader
    /// does not build here.
    static MaterialRef Prepare(std::string_view shaderName, MaterialRef material);
    /// The picture in `slot` at that size (at least 1 x 1), made when missing.
    static RenderTexture& Scratch(RenderTextureRef& slot, int width, int height);
    /// Whether `table` is a colour table as the effect shaders read it: a strip of n squares of
    /// n x n. Any other shape is logged once and left out.
    bool UsableColorTable(const TextureRef& table);
    /// `table` as the effect shaders read it: its full-size level alone. A picture is read through
    /// a copy without smaller levels, as choosing a level costs every pixel on a software driver.
    TextureRef TableTexture(const TextureRef& table);

    void OnDisable() override;

private:
    std::weak_ptr<Texture> refusedTable_;
    std::weak_ptr<Texture> copiedTable_;
    std::shared_ptr<Texture2D> tableCopy_;
};

}  // namespace sl
