#pragma once
/// An axis-aligned rectangle in canvas units: its bottom-left corner and its size, y up.

#include <algorithm>

#include "platform/math/types.h"

namespace sl {

struct UiRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges included, so neighbours that share an edge both take a point on it.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    /// The overlap; zero-sized when the two do not meet.
    UiRect Intersect(const UiRect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    static UiRect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace sl
