#pragma once
/// Planar reflections: a camera that sees the scene mirrored by a plane, drawn into a texture that
/// the reflecting surface samples at its own screen position. The surface's material uses the
/// "Sightline/Mirror" shader for that.

#include "platform/math/types.h"

namespace sl {

class Camera;

/// Adds "Sightline/Mirror" to the engine's shaders; the shader list calls it once.
void RegisterMirrorShader();

/// The matrix that mirrors points through the plane dot(xyz, p) + w == 0 (xyz a unit normal).
Mat4 PlanarReflectionMatrix(Vec4 plane);

/// How one reflected view is drawn.
struct PlanarReflectionView {
    /// The reflecting plane in world space, as for `PlanarReflectionMatrix`.
    Vec4 plane{0, 1, 0, 0};
    /// Where the near clip plane lies: a point on it and its normal, facing the side that is kept.
    Vec3 clipPoint{0};
    Vec3 clipNormal{0, 1, 0};
    /// Cut what lies behind the plane off with an oblique near plane.
    bool oblique = true;
    /// Up for the reflected camera's pose; flipped by callers for floor-like planes.
    Vec3 up{0, 1, 0};
};

/// The camera-space form of a world plane through `point` facing `normal`, for
/// `Camera::CalculateObliqueMatrix`.
Vec4 CameraSpacePlane(const Mat4& worldToCamera, Vec3 point, Vec3 normal);

/// Puts `reflection` at the mirror image of `source` through the plane, looking at the mirror image
/// of what `source` looks at, with the mirrored view matrix. Nothing is drawn, so this also runs
/// when nothing is drawn; the pose is what volumes on the reflection camera follow.
void PoseReflectionCamera(Camera& reflection, const Camera& source, const PlanarReflectionView& view);

/// Draws `reflection`, posed by `PoseReflectionCamera`, with faces swapped and, when asked, the
/// oblique near plane; its projection and face culling are as before afterwards. Nothing without a
/// drawing system.
void RenderPlanarReflection(Camera& reflection, const PlanarReflectionView& view);

}  // namespace sl
