#pragma once
/// Vector helpers with the engine's conventions: lerp clamps, zero normalises to zero, angles in degrees.

#include "platform/math/types.h"

namespace sl {

/// Mix of a and b with `t` clamped to [0, 1].
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
/// `current` moved straight towards `target` by at most `maxDistanceDelta`, never past it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
/// `v` shortened to at most `maxLength`, direction kept.
Vec3 ClampMagnitude(Vec3 v, float maxLength);
/// Unit vector along `v`; a vector too short to have a direction gives zero.
Vec3 Normalized(Vec3 v);
/// `v` less its part along `planeNormal` (which need not be unit length).
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
/// `direction` mirrored off a surface with unit `normal`.
Vec3 Reflect(Vec3 direction, Vec3 normal);
/// Unsigned angle between two directions in degrees, [0, 180]; 0 when either is zero.
float Angle(Vec3 from, Vec3 to);
/// Angle from `from` to `to` in degrees, signed like a rotation about `axis` (from +z to +x about
/// +y is +90, as yaw is). A turn with no side, such as to the opposite direction, counts positive.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

}  // namespace sl
