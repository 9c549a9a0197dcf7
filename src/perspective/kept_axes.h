#pragma once
/// A placement's world axes, kept while its world rotation stays the same: every projection of a
/// frame reads the same camera's axes, and each read turns three vectors.

#include "platform/math/types.h"
#include "platform/scene/transform.h"

namespace sl {

class KeptAxes {
public:
    struct Axes {
        Vec3 forward{0}, right{0}, up{0};
    };

    /// What `Forward`, `Right` and `Up` of `transform` give.
    const Axes& Of(const Transform& transform) {
        const Quat rotation = transform.Rotation();
        if (!kept_ || rotation != rotation_) {
            rotation_ = rotation;
            axes_ = {transform.Forward(), transform.Right(), transform.Up()};
            kept_ = true;
        }
        return axes_;
    }

private:
    Quat rotation_{1, 0, 0, 0};
    Axes axes_;
    bool kept_ = false;
};

}  // namespace sl
