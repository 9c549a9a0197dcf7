#pragma once
/// What the UI draws in one frame, free of any graphics API: triangles in window pixels (origin at
/// the bottom left), each batch with one picture and an optional clip rectangle. A drawer turns it
/// into GPU calls.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/types.h"
#include "platform/ui/ui_rect.h"

namespace sl {

struct UiVertex {
    Vec2 position{0};
    Vec2 uv{0};
    Color color;
};

/// Pixels made by the UI itself (rasterised glyph runs): white, with coverage in alpha, so the
/// vertex colour tints them. Rows run from the bottom, as GL and the content's pictures keep them.
struct UiBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    /// Unique for the run: drawers cache their GPU copy by it.
    std::uint64_t id = 0;

    /// A fresh id, shared by every maker of bitmaps.
    static std::uint64_t NewId();
};

/// One run of triangles that share a picture and a clip.
struct UiBatch {
    /// A named picture of the content, or empty for plain colour (or `bitmap`).
    std::string texture;
    std::shared_ptr<const UiBitmap> bitmap;
    /// In window pixels; only when `clipped`.
    UiRect clip;
    bool clipped = false;
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
};

/// Where and how a graphic is drawn: its canvas's scale, the scaling of the objects above it, and
/// the group alpha and clip above it.
struct UiDrawContext {
    float scale = 1;
    float alpha = 1;
    /// In canvas units after `Place`; only when `clipped`.
    UiRect clip;
    bool clipped = false;
    /// Maps laid-out canvas points to where they show: objects' own scales about their pivots.
    Vec2 stretch{1};
    Vec2 shift{0};

    Vec2 Place(Vec2 p) const { return p * stretch + shift; }
    /// The laid-out point that shows at `p`; none when a scale is zero.
    bool Unplace(Vec2 p, Vec2& out) const {
        if (stretch.x == 0 || stretch.y == 0) return false;
        out = (p - shift) / stretch;
        return true;
    }
    UiRect Place(const UiRect& r) const {
        Vec2 a = Place(r.Min()), b = Place(r.Max());
        return UiRect::FromMinMax(glm::min(a, b), glm::max(a, b));
    }
};

class UiDrawList {
public:
    /// Triangles (three vertices each) in canvas units, scaled to pixels here.
    void Add(const UiDrawContext& context, std::span<const UiVertex> triangles, std::string texture = {},
             std::shared_ptr<const UiBitmap> bitmap = nullptr);
    /// A rectangle in canvas units with the whole picture on it.
    void AddQuad(const UiDrawContext& context, const UiRect& rect, const Color& color,
                 std::string texture = {}, std::shared_ptr<const UiBitmap> bitmap = nullptr);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<UiBatch>& Batches() const { return batches_; }
    void Clear() {
        vertices_.clear();
        batches_.clear();
    }

private:
    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
};

}  // namespace sl
