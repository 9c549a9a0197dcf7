/*
 * Draws an image as one quad, or as the triangles of its filled part. FillShape works in a unit
 * square whose points serve both as places in the rectangle and as picture coordinates, so a
 * partial fill cuts the picture and does not squeeze it. Populate scales those points to the
 * laid-out rectangle. A picture set from code takes the place of the sprite and ignores the fill.
 */
#include "platform/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "platform/render/image.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace sl {
namespace {

constexpr float kPi = 3.14159265358979f;

/// Where a ray from `from` (inside or on the unit square) leaves it.
Vec2 ExitPoint(Vec2 from, Vec2 dir) {
    // The nearer of the two sides ahead wins: from (0.5, 0.5) at 30 degrees the right side is
    // 0.577 away and the top 1, so the ray leaves at about (1, 0.79).
    float t = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis) {
        // The cosine of 90 degrees can come out as a tiny negative number; from a corner at x = 0
        // that would give t = 0 and collapse the triangle.
        if (std::abs(dir[axis]) < 1e-6f) continue;
        float bound = dir[axis] > 0 ? 1.0f : 0.0f;
        t = std::min(t, (bound - from[axis]) / dir[axis]);
    }
    return from + dir * t;
}

/// A fan from `center` swept from `start` by `sweep` degrees, through every corner it passes.
std::vector<Vec2> RadialFan(Vec2 center, float start, float sweep) {
    std::vector<float> angles{start};
    float end = start + sweep;
    // The corners' directions are the only places the edge turns.
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 corner : corners) {
        Vec2 d = corner - center;
        // The centre may itself be a corner, which has no direction from there.
        if (glm::length(d) < 1e-6f) continue;
        float a = std::atan2(d.y, d.x) * 180 / kPi;
        // atan2 gives -180 to 180, while the sweeps asked for by FillShape reach from -450 to 540,
        // so each corner is tried at whole turns around. Corners exactly at either end are left
        // out, as those angles are already in the list.
        for (float wrap = -720; wrap <= 720; wrap += 360) {
            float candidate = a + wrap;
            if ((candidate - start) * (candidate - end) < 0) angles.push_back(candidate);
        }
    }
    angles.push_back(end);
    // Sorted in the direction of the sweep, so start stays first and end last.
    std::sort(angles.begin(), angles.end(), [&](float x, float y) { return sweep > 0 ? x < y : x > y; });
    std::vector<Vec2> triangles;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        float a0 = angles[i] * kPi / 180, a1 = angles[i + 1] * kPi / 180;
        triangles.push_back(center);
        triangles.push_back(ExitPoint(center, {std::cos(a0), std::sin(a0)}));
        triangles.push_back(ExitPoint(center, {std::cos(a1), std::sin(a1)}));
    }
    return triangles;
}

// Two triangles that share the diagonal from `min` to `max`.
std::vector<Vec2> Box(Vec2 min, Vec2 max) {
    return {min, {max.x, min.y}, max, min, max, {min.x, max.y}};
}

}  // namespace

// For the straight methods an origin other than 1 counts as 0; the radial ones clamp it to 0..3.
std::vector<Vec2> FillShape(FillMethod method, int origin, bool clockwise, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return {};
    switch (method) {
        case FillMethod::Horizontal:
            return origin == 1 ? Box({1 - amount, 0}, {1, 1}) : Box({0, 0}, {amount, 1});
        case FillMethod::Vertical:
            return origin == 1 ? Box({0, 1 - amount}, {1, 1}) : Box({0, 0}, {1, amount});
        case FillMethod::Radial90: {
            // Corners clockwise from the bottom left, each with the edge a clockwise sweep starts on.
            const Vec2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const float starts[4] = {90, 0, -90, 180};
            int i = std::clamp(origin, 0, 3);
            // The anticlockwise sweep begins where a full clockwise one would end. From the bottom
            // left at 0.5, clockwise runs from 90 to 45 degrees and fills the upper left half;
            // anticlockwise runs from 0 to 45 and fills the lower right.
            return clockwise ? RadialFan(centers[i], starts[i], -90 * amount)
                             : RadialFan(centers[i], starts[i] - 90, 90 * amount);
        }
        case FillMethod::Radial180: {
            const Vec2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            const float starts[4] = {180, 90, 0, -90};
            int i = std::clamp(origin, 0, 3);
            return clockwise ? RadialFan(centers[i], starts[i], -180 * amount)
                             : RadialFan(centers[i], starts[i] - 180, 180 * amount);
        }
        case FillMethod::Radial360: {
            const float starts[4] = {-90, 180, 90, 0};
            float start = starts[std::clamp(origin, 0, 3)];
            // Both directions start on the same ray here. Clockwise from the bottom at 0.25 goes
            // from -90 to -180 through the corner at -135: two triangles covering the bottom left
            // quarter.
            return RadialFan({0.5f, 0.5f}, start, (clockwise ? -360 : 360) * amount);
        }
    }
    return {};
}

void UiImage::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::SetPicture(const Image* image) {
    if (!image || image->Empty()) {
        picture_ = nullptr;
        return;
    }
    auto bitmap = std::make_shared<UiBitmap>();
    bitmap->width = image->width;
    bitmap->height = image->height;
    bitmap->rgba = image->rgba;  // both keep rows from the bottom
    // A new id for each call, because the drawer uploads an id only once and would go on showing
    // the old pixels.
    bitmap->id = UiBitmap::NewId();
    picture_ = std::move(bitmap);
}

void UiImage::Populate(UiDrawList& list, const UiDrawContext& context) {
    UiRect rect = RectOf(Object());
    Color color = DrawColor();
    if (picture_) {
        if (PreserveAspect && rect.width > 0 && rect.height > 0) {
            const float aspect = float(picture_->width) / float(picture_->height);
            Vec2 size{rect.width, rect.height};
            // A square picture in a 200 by 100 rectangle is narrowed to 100 by 100 and moved 50 to
            // the right.
            if (size.x / size.y > aspect)
                size.x = size.y * aspect;
            else
                size.y = size.x / aspect;
            rect = {rect.x + (rect.width - size.x) / 2, rect.y + (rect.height - size.y) / 2, size.x, size.y};
        }
        list.AddQuad(context, rect, color, {}, picture_);
        return;
    }
    if (Type == ImageType::Simple || fillAmount_ >= 1) {
        list.AddQuad(context, rect, color, Sprite);
        return;
    }
    std::vector<UiVertex> vertices;
    for (Vec2 p : FillShape(Method, FillOrigin, FillClockwise, fillAmount_)) {
        vertices.push_back({rect.Min() + p * rect.Size(), p, color});
    }
    list.Add(context, vertices, Sprite);
}

}  // namespace sl
