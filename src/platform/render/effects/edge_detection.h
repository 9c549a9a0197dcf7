#pragma once
/// Edge detection: outlines where the colour changes sharply, as around each shape and between its
/// differently lit faces.

#include "platform/math/color.h"
#include "platform/render/effects/post_effect.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/type_info.h"

namespace sl {

class EdgeDetection final : public PostEffect {
public:
    /// Colour step (0 to 1, the largest channel's) from which a line starts; twice this is a full line.
    float threshold = 0.1f;
    /// Pixels between the samples compared: wider lines at larger values.
    float sampleDistance = 1;
    /// The line's colour; its alpha is how strongly lines cover the picture.
    Color edgeColor = Color::Black();
    /// 0 draws lines over the picture, 1 over `edgesOnlyBackground` alone.
    float edgesOnly = 0;
    Color edgesOnlyBackground = Color::White();

    static void Describe(TypeInfo<EdgeDetection>& type) {
        type.Field("threshold", &EdgeDetection::threshold)
            .Field("sampleDistance", &EdgeDetection::sampleDistance)
            .Field("edgeColor", &EdgeDetection::edgeColor)
            .Field("edgesOnly", &EdgeDetection::edgesOnly)
            .Field("edgesOnlyBackground", &EdgeDetection::edgesOnlyBackground);
    }

    FinalStage Stage() const override { return FinalStage::EdgeDetection; }

private:
    bool CheckResources() override;
    void Render(const RenderTextureRef& source, RenderTexture* destination) override;
    void Fold(const RenderTextureRef& source, Material& pass) override;
    /// Sets the line's values and sampling variant on `m`.
    void SetLines(Material& m);
    void ReleaseResources() override { material_.reset(); }

    MaterialRef material_;
};

}  // namespace sl
