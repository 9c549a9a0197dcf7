#pragma once
/// Critically damped smoothing and eased steps, as game objects follow their targets.

#include <limits>

#include "platform/math/types.h"

namespace sl {

inline constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

/// One step of critically damped motion from `current` towards `target` taking about `smoothTime`
/// seconds to arrive. `velocity` carries the motion from step to step and is updated. The change
/// is limited to `maxSpeed` per second; the result never passes the target. A step of no time
/// changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kNoSpeedLimit);
/// The same for positions: the speed limit applies to the length of the change.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = kNoSpeedLimit);
/// From `from` to `to` with eased start and end, `t` clamped to [0, 1].
float SmoothStep(float from, float to, float t);

}  // namespace sl
