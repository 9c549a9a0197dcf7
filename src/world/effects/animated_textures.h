#pragma once
/// Plays a sprite sheet on its renderer: `totalCells` cells at `fps`, read left to right and top
/// to bottom from the cell at (`colNumber`, `rowNumber`). Disabling it shows the whole sheet again.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Renderer;

class AnimatedTextures final : public Component {
public:
    int colCount = 4;
    int rowCount = 4;
    int rowNumber = 0;
    int colNumber = 0;
    int totalCells = 4;
    int fps = 10;
    /// The cell shown last; written each frame, so a value in level data is replaced at once.
    Vec2 offset{0};

    static void Describe(TypeInfo<AnimatedTextures>& type) {
        type.Field("colCount", &AnimatedTextures::colCount)
            .Field("rowCount", &AnimatedTextures::rowCount)
            .Field("rowNumber", &AnimatedTextures::rowNumber)
            .Field("colNumber", &AnimatedTextures::colNumber)
            .Field("totalCells", &AnimatedTextures::totalCells)
            .Field("fps", &AnimatedTextures::fps)
            .Field("offset", &AnimatedTextures::offset);
    }

    Vec2 Offset() const { return offset; }

private:
    void OnStart() override;
    void OnStep() override;
    void OnDisable() override;

    Ref<Renderer> renderer_;
};

}  // namespace sl
