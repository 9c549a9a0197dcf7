#pragma once
/// A renderer flicker: its material swaps between its own colour and a flicker colour.

#include "platform/math/color.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class Renderer;

class QvImage {
public:
    /// Every `flickerSpeed` seconds for `flickerDuration` seconds of game time; the material is
    /// left with its own colour.
    static Routine Flicker(Ref<Renderer> renderer, Color flickerColor, float flickerSpeed,
                           float flickerDuration);
};

}  // namespace sl
