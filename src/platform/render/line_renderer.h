#pragma once
/// A strip through a list of points that turns its face to the camera, with widths and colours
/// blended from start to end.

#include <vector>

#include "platform/math/color.h"
#include "platform/render/material_list.h"
#include "platform/scene/color_codec.h"

namespace sl {

class LineRenderer final : public MaterialRenderer {
public:
    /// In world space, or in the object's own when `useWorldSpace` is off.
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int PositionCount() const { return int(positions.size()); }
    /// Grows with copies of the last point, or shrinks.
    void SetPositionCount(int count);
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;

    sl::Bounds LocalBounds() const override;
    void CollectParts(const Camera& camera, std::vector<DrawPart>& out) const override;

    static void Describe(TypeInfo<LineRenderer>& type);

private:
    std::vector<Vec3> WorldPoints() const;

    mutable MeshRef mesh_;
};

}  // namespace sl
