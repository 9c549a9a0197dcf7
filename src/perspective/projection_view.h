#pragma once
/// What every projection reads each frame: the main camera, the camera follow's goal pose and the
/// level manager, kept once found, and the axis helpers the projection shares.

#include <cmath>

#include "platform/math/types.h"
#include "platform/scene/ref.h"

namespace sl {

class Camera;
class LevelManager;
class SceneObject;

/// Camera-derived axes: component magnitudes below this become 0, above `kSnapOne` become 1.
inline constexpr float kSnapZero = 0.0001f;
inline constexpr float kSnapOne = 0.9999f;

/// The axis with each component made absolute, then snapped to 0 or 1 near those values.
inline Vec3 SnappedAbsoluteAxis(Vec3 axis) {
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        float v = std::fabs(axis[i]);
        if (v < kSnapZero) v = 0;
        if (v > kSnapOne) v = 1;
        out[i] = v;
    }
    return out;
}

/// Depth of `point` along `forward` seen from `origin`.
inline float ViewDepth(Vec3 point, Vec3 origin, Vec3 forward) {
    return glm::dot(point - origin, forward);
}

/// Which objects play these parts, kept while they stay usable (the main camera enabled, active and
/// tagged so), so that thousands of projections a frame search nothing and allocate nothing. Their
/// poses are always read live. A part that is missing is searched for at most once a frame.
class ProjectionView {
public:
    static Camera* MainCamera();
    /// The object tagged "FollowTargetProxy": the pose the camera is heading for.
    static SceneObject* GoalPose();
    static LevelManager* Level();
};

}  // namespace sl
