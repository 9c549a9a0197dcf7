#pragma once
/// What the head-light activator and the light occluder share: the player's renderers and light
/// ports, cached on the first frame a player exists, the corners of the box around what the
/// player shows, and rays tested against the component's own box alone.

#include <array>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/ref.h"

namespace sl {

class BoxCollider;
class CharacterLightPorts;
class Renderer;

class CharacterBounds {
public:
    /// Looks for the player until one is found; true once cached.
    bool Find();
    CharacterLightPorts* Ports() const { return ports_.Get(); }
    /// The 8 corners of the union of the bounds of the player's shown renderers; false without one.
    bool Corners(std::array<Vec3, 8>& corners) const;

private:
    bool found_ = false;
    std::vector<Ref<Renderer>> renderers_;
    Ref<CharacterLightPorts> ports_;
};

/// Whether the ray from each origin along its direction hits `box` within `length`.
bool AllRaysHit(const BoxCollider& box, const std::array<Vec3, 8>& origins,
                const std::array<Vec3, 8>& directions, float length);

}  // namespace sl
