/*
 * Gathers triangles into one vertex array, cut into batches that share a texture, bitmap and clip.
 * `AddQuad` splits a rectangle into two triangles for `Add`, which places, scales and fades each
 * vertex.
 */
#include "platform/ui/ui_draw_list.h"

#include <atomic>

namespace sl {

std::uint64_t UiBitmap::NewId() {
    // Atomic, so calls from several threads still get distinct ids; the first is 1.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void UiDrawList::Add(const UiDrawContext& context, std::span<const UiVertex> triangles, std::string texture,
                     std::shared_ptr<const UiBitmap> bitmap) {
    if (triangles.empty() || context.alpha <= 0) return;
    UiRect clip = context.clip;
    clip = {clip.x * context.scale, clip.y * context.scale, clip.width * context.scale,
            clip.height * context.scale};
    // Only the last batch is considered, which preserves drawing order: textures A, B, A make
    // three batches. Clips are compared only when clipping is on.
    bool joins = !batches_.empty() && batches_.back().texture == texture &&
                 batches_.back().bitmap == bitmap && batches_.back().clipped == context.clipped &&
                 (!context.clipped || batches_.back().clip == clip);
    if (!joins) {
        // Must come before the vertices are appended, as the current size marks where the batch
        // starts.
        batches_.push_back(
            {std::move(texture), std::move(bitmap), clip, context.clipped, vertices_.size(), 0});
    }
    for (UiVertex v : triangles) {
        v.position = context.Place(v.position) * context.scale;
        v.color.a *= context.alpha;
        vertices_.push_back(v);
    }
    batches_.back().vertexCount += triangles.size();
}

void UiDrawList::AddQuad(const UiDrawContext& context, const UiRect& rect, const Color& color,
                         std::string texture, std::shared_ptr<const UiBitmap> bitmap) {
    Vec2 a = rect.Min(), c = rect.Max();
    Vec2 b{c.x, a.y}, d{a.x, c.y};
    const UiVertex quad[6] = {{a, {0, 0}, color}, {b, {1, 0}, color}, {c, {1, 1}, color},
                              {a, {0, 0}, color}, {c, {1, 1}, color}, {d, {0, 1}, color}};
    Add(context, quad, std::move(texture), std::move(bitmap));
}

}  // namespace sl
