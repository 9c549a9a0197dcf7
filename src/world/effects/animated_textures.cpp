/*
 * Plays a sheet of equal cells on the renderer's main texture by moving its offset and scale. The
 * cell comes from the clock alone, so no counter advances between frames, and disabling shows the
 * whole texture again.
 */
#include "world/effects/animated_textures.h"

#include <cmath>

#include "platform/render/material_list.h"
#include "platform/scene/clock.h"
#include "platform/scene/renderer.h"

namespace sl {
namespace {
constexpr std::string_view kMainTex = "_MainTex";

void Show(Renderer* renderer, Vec2 offset, Vec2 scale) {
    MaterialList* list = renderer ? MaterialsOf(*renderer) : nullptr;
    if (!list) return;
    MaterialRef material = list->Material();
    material->SetTextureOffset(kMainTex, offset);
    material->SetTextureScale(kMainTex, scale);
}
}  // namespace

void AnimatedTextures::OnStart() {
    renderer_ = Ref<Renderer>(GetComponent<Renderer>());
}

void AnimatedTextures::OnStep() {
    // A sheet without cells or columns has nothing to play.
    if (!renderer_ || totalCells <= 0 || colCount <= 0 || rowCount <= 0) return;
    const auto frames = static_cast<long long>(std::floor(Time::Seconds() * double(fps)));
    const long long cell = frames % totalCells;
    const long long u = cell % colCount;
    const long long v = cell / colCount;
    const Vec2 size{1.0f / float(colCount), 1.0f / float(rowCount)};
    // Rows count from the top but texture offsets from the bottom, hence the subtraction. With 4
    // columns, 2 rows and both start numbers 0, cell 5 is column 1, row 1: offset (0.25, 0).
    offset = {float(u + colNumber) * size.x, 1.0f - size.y - float(v + rowNumber) * size.y};
    Show(renderer_.Get(), offset, size);
}

void AnimatedTextures::OnDisable() {
    offset = Vec2(0);
    Show(renderer_.Get(), Vec2(0), Vec2(1));
}

}  // namespace sl
