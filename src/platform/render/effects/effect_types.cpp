/*
 * Adds the five effect classes to the registry it is given, each under a string equal to its class
 * name; a new effect needs its include and line here.
 */
#include "platform/render/effects/effect_types.h"

#include "platform/render/effects/bloom.h"
#include "platform/render/effects/edge_detection.h"
#include "platform/render/effects/screen_ripple.h"
#include "platform/render/effects/sun_shafts.h"
#include "platform/render/effects/tonemapping.h"

namespace sl {

void RegisterEffectTypes(TypeRegistry& registry) {
    registry.Add<Bloom>("Bloom");
    registry.Add<Tonemapping>("Tonemapping");
    registry.Add<EdgeDetection>("EdgeDetection");
    registry.Add<SunShafts>("SunShafts");
    registry.Add<ScreenRipple>("ScreenRipple");
}

}  // namespace sl
