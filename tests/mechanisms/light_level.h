#pragma once
/// A level for the light pieces: the shipped player on a ground, at x = `playerX`, seen from the
/// front by an orthographic camera, with the pieces' own objects (`objects`, a JSON list's
/// entries) after it.

#include <string>
#include <string_view>

#include "level/shipped_player_level.h"

namespace sl::test {

inline std::string LightLevel(int playerX, std::string_view objects) {
    return ShippedPlayerScene(
        std::string(
            R"(  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [24, 1, 3]},
)") + std::string(objects),
        float(playerX));
}

}  // namespace sl::test
