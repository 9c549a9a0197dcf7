#pragma once
/// Axis-aligned boxes in world space.

#include "platform/math/types.h"

namespace sl {

/// An axis-aligned box by centre and extents (half sizes), or empty. An empty box has zero centre
/// and size, contains and touches nothing, and the first Encapsulate replaces it.
class Bounds {
public:
    /// Empty.
    Bounds() = default;
    /// The box of `size` (signs ignored) centred at `center`; a zero size is a point, not empty.
    Bounds(Vec3 center, Vec3 size);
    /// The smallest box holding both corners, whichever way round they are given.
    static Bounds FromMinMax(Vec3 a, Vec3 b);

    bool IsEmpty() const { return empty_; }
    Vec3 Center() const { return center_; }
    Vec3 Extents() const { return extents_; }
    Vec3 Size() const { return extents_ * 2.0f; }
    Vec3 Min() const { return center_ - extents_; }
    Vec3 Max() const { return center_ + extents_; }

    /// Grows to hold `point`.
    void Encapsulate(Vec3 point);
    /// Grows to hold `other`; an empty `other` changes nothing.
    void Encapsulate(const Bounds& other);
    /// True for points inside or on the surface.
    bool Contains(Vec3 point) const;
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    /// The point of the box nearest to `point`: `point` itself when inside. An empty box answers
    /// its zero centre.
    Vec3 ClosestPoint(Vec3 point) const;
    /// The axis-aligned box around this box carried through an affine `transform`. Negative
    /// scale (mirroring) still gives a box with non-negative extents.
    Bounds Transformed(const Mat4& transform) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;

private:
    Vec3 center_{0};
    Vec3 extents_{0};
    bool empty_ = true;
};

}  // namespace sl
