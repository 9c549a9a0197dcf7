/*
 * Fills the given registry by passing it to one registration function per module, platform modules
 * first and then the game's own. CreateEngine calls it on the shared registry before it builds the
 * engine and loads the project settings.
 */
#include "app/component_types.h"

#include "core/core_types.h"
#include "level/level_types.h"
#include "mechanisms/mechanisms_types.h"
#include "online/online_types.h"
#include "perspective/perspective_types.h"
#include "platform/animation/animation_types.h"
#include "platform/audio/audio_types.h"
#include "platform/navigation/navigation_types.h"
#include "platform/physics/physics_types.h"
#include "platform/render/effects/effect_types.h"
#include "platform/render/render_types.h"
#include "platform/scene/scene_types.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_types.h"
#include "player/player_types.h"
#include "story/story_types.h"
#include "ui/ui_types.h"
#include "world/world_types.h"

namespace sl {

void RegisterComponentTypes(TypeRegistry& registry) {
    // Nothing is returned or checked here, so a new module needs both its header above and its
    // call in this list. Two headers are named ui_types.h, and only the folder in the path tells
    // them apart.
    RegisterSceneTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterEffectTypes(registry);
    RegisterAudioTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterNavigationTypes(registry);
    RegisterUiTypes(registry);
    RegisterCoreTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterPerspectiveTypes(registry);
    RegisterLevelTypes(registry);
    RegisterMechanismsTypes(registry);
    RegisterMenuTypes(registry);
    RegisterStoryTypes(registry);
    RegisterWorldTypes(registry);
    RegisterOnlineTypes(registry);
}

}  // namespace sl
