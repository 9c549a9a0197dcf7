/*
 * Computes where a world point lies relative to the listener and how loud it is there, without
 * keeping any state.
 */
#include "platform/audio/spatial_sound.h"

#include <algorithm>

namespace sl {

Vec3 ListenerPose::ToListener(Vec3 world) const {
    // Translation is undone before rotation, so the listener turns about its own position.
    return glm::inverse(rotation) * (world - position);
}

float DistanceGain(RolloffMode mode, float distance, float minDistance, float maxDistance) {
    const float lo = std::max(minDistance, 0.0f);
    const float hi = std::max(maxDistance, lo);
    const float d = std::clamp(distance, lo, hi);
    // When both distances coincide, the roll-off becomes a step, which avoids dividing by zero.
    if (mode == RolloffMode::Linear)
        return hi > lo ? 1.0f - (d - lo) / (hi - lo) : (distance <= lo ? 1.0f : 0.0f);
    // A minimum of 2 gives 0.25 at distance 8; a minimum of 0 means no roll-off.
    return d > 0 && lo > 0 ? lo / d : 1.0f;
}

SpatialMix Spatialize(const ListenerPose& listener, Vec3 world, float blend, RolloffMode mode,
                      float minDistance, float maxDistance) {
    const float b = std::clamp(blend, 0.0f, 1.0f);
    const Vec3 local = listener.ToListener(world);
    const float placed = DistanceGain(mode, glm::length(local), minDistance, maxDistance);
    // A placed gain of 0.2 at blend 0.5 gives 0.6.
    return {local * b, 1.0f + (placed - 1.0f) * b};
}

}  // namespace sl
