#include "app/component_types.h"

#include "platform/animation/animation_types.h"
#include "platform/audio/audio_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/effects/effect_types.h"
#include "platform/render/render_types.h"
#include "platform/scene/scene_types.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_types.h"

namespace sl {

void RegisterComponentTypes(TypeRegistry& registry) {
    RegisterSceneTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterEffectTypes(registry);
    RegisterAudioTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterUiTypes(registry);
}

}  // namespace sl
