/*
 * Builds a flat strip mesh along a list of points, turned towards the viewing camera. Bounds and
 * drawing both start from WorldPoints, which settles the space and the closing point. The vertices
 * come out in world coordinates for one camera position, so they have to be collected again for
 * another. A single mesh object is kept and refilled on each collection, so parts handed out
 * earlier share it.
 */
#include "platform/render/line_renderer.h"

#include "platform/render/sprite_renderer.h"
#include "platform/scene/transform.h"

namespace sl {

void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    // The conditional yields a copy of the last point, so growing the vector cannot invalidate the
    // fill value. Points A, B resized to 4 become A, B, B, B.
    positions.resize(std::size_t(count), positions.empty() ? Vec3(0) : positions.back());
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index >= 0 && index < PositionCount()) positions[std::size_t(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions[std::size_t(index)] : Vec3(0);
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
    std::vector<Vec3> points = positions;
    if (!useWorldSpace) {
        for (Vec3& p : points) p = GetTransform().TransformPoint(p);
    }
    // Two points are left open, since closing them would only run back over the same segment.
    if (loop && points.size() > 2) points.push_back(points.front());
    return points;
}

sl::Bounds LineRenderer::LocalBounds() const {
    sl::Bounds box;
    float half = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
    // With useWorldSpace on, the points stay put while the object moves, so their local positions
    // depend on the current transform.
    Mat4 toLocal = GetTransform().WorldToLocal();
    for (Vec3 p : WorldPoints()) {
        Vec3 local = Vec3(toLocal * Vec4(p, 1));
        box.Encapsulate(sl::Bounds(local, Vec3(half * 2)));
    }
    return box;
}

void LineRenderer::CollectParts(const Camera& camera, std::vector<DrawPart>& out) const {
    std::vector<Vec3> points = WorldPoints();
    if (points.size() < 2) return;
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = "Line";
    }
    Vec3 eye = camera.GetTransform().Position();
    std::vector<Vec3> vertices;
    std::vector<Vec4> colors;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    // Length along the line decides how far start blends into end.
    std::vector<float> along(points.size(), 0.0f);
    for (std::size_t i = 1; i < points.size(); ++i)
        along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    // The floor avoids dividing by zero when all points coincide; every t is then 0.
    float total = std::max(along.back(), 1e-6f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // An end point stands in for its own missing neighbour, so its tangent covers one segment
        // instead of two.
        Vec3 prev = points[i > 0 ? i - 1 : i];
        Vec3 next = points[i + 1 < points.size() ? i + 1 : i];
        Vec3 tangent = next - prev;
        // Perpendicular to both the line and the view ray, which makes the strip face the eye.
        Vec3 side = glm::cross(tangent, points[i] - eye);
        float length = glm::length(side);
        // Repeated points, or a line running straight at the eye, give no usable cross product, so
        // a fixed up vector is used.
        side = length > 1e-8f ? side / length : Vec3(0, 1, 0);
        float t = along[i] / total;
        // Widths 1 and 3 with multiplier 1 give a width of 2 at t = 0.5, so half is 1.
        float half = (startWidth + (endWidth - startWidth) * t) * widthMultiplier * 0.5f;
        vertices.push_back(points[i] - side * half);
        vertices.push_back(points[i] + side * half);
        Vec4 c = Lerp(startColor, endColor, t).ToVec4();
        colors.insert(colors.end(), {c, c});
        uvs.insert(uvs.end(), {{t, 0}, {t, 1}});
        if (i > 0) {
            auto b = std::uint32_t(i * 2);
            // Two triangles join this pair of vertices to the previous pair: for i = 1, b is 2 and
            // they are 0, 1, 3 and 0, 3, 2.
            indices.insert(indices.end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b});
        }
    }
    std::vector<Vec3> normals(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        normals[i] = glm::normalize(eye - vertices[i] + Vec3(1e-6f));
    mesh_->SetVertices(std::move(vertices));
    mesh_->SetNormals(std::move(normals));
    mesh_->SetUvs(std::move(uvs));
    mesh_->SetColors(std::move(colors));
    mesh_->SetIndices(std::move(indices));
    // An empty list is filled for good, not just for this draw.
    if (Materials().SharedMaterials().empty()) Materials().SetSharedMaterial(DefaultSpriteMaterial());
    out.push_back({mesh_, Mat4(1), 0, nullptr});
}

void LineRenderer::Describe(TypeInfo<LineRenderer>& type) {
    type.Base<MaterialRenderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("widthMultiplier", &LineRenderer::widthMultiplier)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor);
}

}  // namespace sl
