#pragma once
/// The start of a level for the wind, balloon and bicycle tests: the game and level managers, an
/// orthographic camera, input, a fixed checkpoint and the shipped player on a long ground.

#include <string>
#include <string_view>

#include "level/shipped_player_level.h"

namespace sl::test {

/// The level start and a long ground, followed by `objects` (a comma-separated list of entries).
inline std::string WindLevel(std::string_view objects) {
    return ShippedPlayerScene(
        std::string(
            R"({"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [40, 1, 3]},
)") + std::string(objects),
        -2);
}

}  // namespace sl::test
