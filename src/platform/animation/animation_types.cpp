/*
 * Makes the three animation components known to the type registry, each under the name given as
 * its string.
 */
#include "platform/animation/animation_types.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/timeline.h"
#include "platform/scene/type_info.h"

namespace sl {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.Add<Animator>("Animator");
    registry.Add<Animation>("Animation");
    registry.Add<Timeline>("Timeline");
}

}  // namespace sl
