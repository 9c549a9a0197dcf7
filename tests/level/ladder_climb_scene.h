#pragma once
/// A level for the shipped player with a ladder to climb.

#include <string>

#include "level/shipped_player_level.h"

namespace sl::test {

/// The shipped player, ladder and ground (x from -12 to 12), and a ledge whose object sits at its
/// top: the climb ends once the feet pass that height. The player starts at x = -2, the ladder's
/// centre line is x = 2.6 and the ledge begins at x = 3.05.
inline std::string LadderClimbScene() {
    return ShippedPlayerScene(
        R"(  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [24, 1, 3]},
  {"name": "Ledge", "layer": "Platforms", "position": [5.05, 4, 0], "components": [
     {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [4, 1, 3]}, {"type": "PseudoPerspective"}],
   "children": [{"name": "Shape", "position": [0, -0.5, 0], "scale": [4, 1, 3],
     "components": [{"type": "MeshRenderer", "mesh": "Cube"}]}]},
  {"name": "Ladder", "template": "Ladder", "position": [2.6, 2, 0],
   "components": [{"type": "Ladder", "ladderPlatform": "../Ledge"}]})",
        -2);
}

}  // namespace sl::test
