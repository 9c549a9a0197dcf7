#pragma once
/// The inverse of a placement's world matrix, kept while that matrix stays the same: the
/// projection maps thousands of points a frame into placements that rarely move.

#include "platform/math/types.h"
#include "platform/scene/transform.h"

namespace sl {

class KeptInverse {
public:
    /// What `transform.WorldToLocal()` gives.
    const Mat4& Of(const Transform& transform) {
        const Mat4& world = transform.LocalToWorld();
        if (!kept_ || world != world_) {
            world_ = world;
            inverse_ = glm::inverse(world);
            kept_ = true;
        }
        return inverse_;
    }

private:
    Mat4 world_{1};
    Mat4 inverse_{1};
    bool kept_ = false;
};

}  // namespace sl
