#pragma once
/// Euler angles in degrees, applied z, then x, then y; read back in [0, 360).

#include "platform/math/types.h"

namespace sl {

/// Rotation from Euler degrees: roll about z first, then pitch about x, then yaw about y.
Quat FromEuler(Vec3 degrees);
/// Euler degrees of a rotation, each in [0, 360). Quarter turns come back exact.
Vec3 ToEuler(Quat rotation);
/// Rotation about an axis by degrees.
Quat AngleAxis(float degrees, Vec3 axis);
/// Rotation whose forward is `forward` and whose up lies towards `up`. A zero forward gives identity.
Quat LookRotation(Vec3 forward, Vec3 up = axis::kUp);
/// Applies a rotation to a vector; quarter turns give exact axes.
Vec3 Rotate(Quat rotation, Vec3 v);
/// Spherical interpolation along the shorter arc with `t` clamped to [0, 1]; the result is unit length.
Quat Slerp(Quat a, Quat b, float t);
/// Angle in degrees, [0, 180], of the turn from a to b; 0 for rotations that count as equal.
float QuatAngle(Quat a, Quat b);

}  // namespace sl
