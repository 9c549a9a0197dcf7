#pragma once
/// Where a sound is heard from: the listener's pose, distance roll-off and the blend between a
/// sound played flat to both speakers and one placed in the world.

#include <string_view>
#include <utility>

#include "platform/math/types.h"
#include "platform/scene/field_codec.h"

namespace sl {

/// How loudness falls with distance between the minimum distance (full loudness) and the maximum.
enum class RolloffMode { Logarithmic, Linear };

template <>
struct EnumNames<RolloffMode> {
    static constexpr std::pair<std::string_view, RolloffMode> kNames[] = {
        {"Logarithmic", RolloffMode::Logarithmic},
        {"Linear", RolloffMode::Linear},
    };
};

struct ListenerPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    /// A world point in the listener's frame: x right, y up, z ahead.
    Vec3 ToListener(Vec3 world) const;
};

/// Logarithmic: min / distance from the minimum distance on, held beyond the maximum. Linear: 1 down
/// to 0 between the two.
float DistanceGain(RolloffMode mode, float distance, float minDistance, float maxDistance);

struct SpatialMix {
    Vec3 position{0};  // in the listener's frame
    float gain = 1;
};

/// `blend` 0 is flat (centred, no roll-off), 1 fully placed; between, both move part way.
SpatialMix Spatialize(const ListenerPose& listener, Vec3 world, float blend, RolloffMode mode,
                      float minDistance, float maxDistance);

}  // namespace sl
