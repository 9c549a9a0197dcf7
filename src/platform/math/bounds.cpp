/*
 * Builds, grows, tests and transforms axis-aligned boxes. Growing works on minimum and maximum
 * corners, which FromMinMax turns back into the stored centre and half size. The methods here that
 * read a box look at its empty flag first, because an empty box stores zeros that would otherwise
 * pass for a point at the origin.
 */
#include "platform/math/bounds.h"

#include <glm/common.hpp>

namespace sl {

Bounds::Bounds(Vec3 center, Vec3 size) : center_(center), extents_(glm::abs(size) * 0.5f), empty_(false) {}

Bounds Bounds::FromMinMax(Vec3 a, Vec3 b) {
    Vec3 low = glm::min(a, b);
    Vec3 high = glm::max(a, b);
    return {(low + high) * 0.5f, high - low};
}

void Bounds::Encapsulate(Vec3 point) {
    // Merging would stretch the box from the origin: a first point (5, 5, 5) would give size 5
    // instead of 0.
    if (empty_) {
        *this = Bounds(point, Vec3(0));
        return;
    }
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    if (other.empty_) return;
    if (empty_) {
        *this = other;
        return;
    }
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(Vec3 point) const {
    if (empty_) return false;
    Vec3 low = Min();
    Vec3 high = Max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
           point.z >= low.z && point.z <= high.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    if (empty_ || other.empty_) return false;
    Vec3 low = Min();
    Vec3 high = Max();
    Vec3 otherLow = other.Min();
    Vec3 otherHigh = other.Max();
    return low.x <= otherHigh.x && high.x >= otherLow.x && low.y <= otherHigh.y && high.y >= otherLow.y &&
           low.z <= otherHigh.z && high.z >= otherLow.z;
}

Vec3 Bounds::ClosestPoint(Vec3 point) const {
    if (empty_) return center_;
    return glm::clamp(point, Min(), Max());
}

Bounds Bounds::Transformed(const Mat4& transform) const {
    if (empty_) return {};
    // The w of 1 lets the translation act on the centre; the extents below take the linear part
    // alone.
    Vec3 center = Vec3(transform * Vec4(center_, 1.0f));
    // Each new half size sums the old ones through the absolute linear part, so signs drop out.
    Mat3 linear(transform);
    Mat3 magnitude;
    for (int column = 0; column < 3; ++column) magnitude[column] = glm::abs(linear[column]);
    Bounds out;
    out.center_ = center;
    // A 45 degree turn about z takes extents (1, 1, 1) to about (1.41, 1.41, 1).
    out.extents_ = magnitude * extents_;
    out.empty_ = false;
    return out;
}

}  // namespace sl
