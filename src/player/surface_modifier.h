#pragma once
/// Marks a walkable surface: the switches the character's run, land and climb sounds take on it.

#include "platform/audio/sound_refs.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

/// Found and cached by the controller standing on it; the character applies the switches.
class SurfaceModifier : public Component {
public:
    float Friction = 0;
    Vec2 AddedForce{0};
    SoundSwitch xaSwitchRun;
    SoundSwitch xaSwitchLand;
    SoundSwitch xaSwitchClimb;

    static void Describe(TypeInfo<SurfaceModifier>& type);
};

}  // namespace sl
