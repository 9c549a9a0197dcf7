/*
 * Fills the given registry with the world's component types, each under a string name, and
 * registers the effect and sky shaders on the way. The names are plain literals, independent of
 * the C++ identifiers, so renaming a class leaves its registered name as it was. The placed-types
 * test looks for the names of registered types as "type" strings in JSON files, which ties these
 * literals to level data.
 */
#include "world/world_types.h"

#include "platform/scene/type_info.h"
#include "world/ai_random_walk.h"
#include "world/av_bird.h"
#include "world/creatures/ai_avoid_falling.h"
#include "world/creatures/ai_simple_walk.h"
#include "world/creatures/animal_bound.h"
#include "world/creatures/bird_fly_to_target.h"
#include "world/creatures/dog.h"
#include "world/effects/animated_textures.h"
#include "world/effects/animation_sequence.h"
#include "world/effects/attach_collider_component.h"
#include "world/effects/attach_render_texture.h"
#include "world/effects/auto_scale.h"
#include "world/effects/billboard.h"
#include "world/effects/camera_test.h"
#include "world/effects/dissolve_effect.h"
#include "world/effects/dithering.h"
#include "world/effects/enable_shadowing.h"
#include "world/effects/flikering.h"
#include "world/effects/fx_auto_rotate.h"
#include "world/effects/lightmapping.h"
#include "world/effects/material_swapper.h"
#include "world/effects/render_queue.h"
#include "world/effects/simple_rotation.h"
#include "world/follower/ai_follower_control.h"
#include "world/follower/play_chr_animation.h"
#include "world/level_materials_mgr.h"
#include "world/rain_cloud.h"
#include "world/shaders/effect_shaders.h"
#include "world/shaders/sky_shaders.h"
#include "world/simple_translation.h"
#include "world/sky/fog.h"
#include "world/sky/moon_color.h"
#include "world/sky/orion_star.h"
#include "world/sky/orion_stars.h"
#include "world/sky/planar_reflection.h"
#include "world/sky/set_water_reflection_mask.h"
#include "world/sky/simple_time_of_day.h"
#include "world/sky/sky_color.h"
#include "world/sky/snow.h"
#include "world/sky/water_reflection_camera.h"
#include "world/water_plane.h"

namespace sl {

// A new component needs its header included above and a line here. Once it is in the type
// registry, the placed-types test reports it as missing until some JSON file in the content or
// playthrough folders names it.
void RegisterWorldTypes(TypeRegistry& registry) {
    registry.Add<AIFollowerControl>("AIFollowerControl");
    registry.Add<PlayChrAnimation>("PlayChrAnimation");
    registry.Add<SimpleTranslation>("SimpleTranslation");
    registry.Add<AIRandomWalk>("AIRandomWalk");
    registry.Add<av_Bird>("av_Bird");
    registry.Add<AISimpleWalk>("AISimpleWalk");
    registry.Add<AIAvoidFalling>("AIAvoidFalling");
    registry.Add<Dog>("Dog");
    registry.Add<AnimalBound>("AnimalBound");
    registry.Add<BirdFlyToTarget>("BirdFlyToTarget");
    registry.Add<LevelMaterialsMgr>("LevelMaterialsMgr");
    registry.Add<EnableShadowing>("EnableShadowing");
    registry.Add<DissolveEffect>("DissolveEffect");
    // Spelling and case are part of a name: the placed-types test compares whole strings exactly,
    // so data has to say "Flikering", just as it has to say "av_Bird" with a small a.
    registry.Add<Flikering>("Flikering");
    registry.Add<MaterialSwapper>("MaterialSwapper");
    registry.Add<RenderQueue>("RenderQueue");
    registry.Add<LightMapData>("LightMapData");
    registry.Add<LightmappingManager>("LightmappingManager");
    registry.Add<AutoScale>("AutoScale");
    registry.Add<Billboard>("Billboard");
    registry.Add<FxAutoRotate>("FxAutoRotate");
    registry.Add<AnimatedTextures>("AnimatedTextures");
    registry.Add<AnimationSequence>("AnimationSequence");
    registry.Add<AttachColliderComponent>("AttachColliderComponent");
    registry.Add<AttachRenderTexture>("AttachRenderTexture");
    registry.Add<SimpleRotation>("SimpleRotation");
    // The one type here whose registered name differs from its class: searching level data for
    // CameraTest finds nothing, as the name there is "test".
    registry.Add<CameraTest>("test");
    registry.Add<Dithering>("Dithering");
    registry.Add<SimpleDithering>("SimpleDithering");
    // Takes no registry, unlike the lines around it: the shaders do not go through the parameter
    // of this function.
    RegisterWorldEffectShaders();
    registry.Add<WaterPlane>("WaterPlane");
    registry.Add<RainCloud>("RainCloud");
    registry.Add<SimpleTimeOfDay>("SimpleTimeOfDay");
    registry.Add<SkyColor>("SkyColor");
    registry.Add<Fog>("Fog");
    registry.Add<Snow>("Snow");
    registry.Add<MoonColor>("MoonColor");
    registry.Add<OrionStars>("OrionStars");
    registry.Add<OrionStar>("OrionStar");
    registry.Add<PlanarReflection>("PlanarReflection");
    registry.Add<WaterReflectionCamera>("WaterReflectionCamera");
    registry.Add<SetWaterReflectionMask>("SetWaterReflectionMask");
    RegisterSkyShaders();
}

}  // namespace sl
