#pragma once
/// The inverse of a placement's world matrix, kept while the placement stays the same: the
/// projection maps thousands of points a frame into placements that rarely move.

#include <cstdint>

#include "platform/math/types.h"
#include "platform/scene/transform.h"

namespace sl {

class KeptInverse {
public:
    /// What `transform.WorldToLocal()` gives.
    const Mat4& Of(const Transform& transform) {
        if (transform.Placement() != placement_) {
            inverse_ = glm::inverse(transform.LocalToWorld());
            placement_ = transform.Placement();
        }
        return inverse_;
    }

private:
    Mat4 inverse_{1};
    std::uint64_t placement_ = 0;  // never a placement's
};

}  // namespace sl
