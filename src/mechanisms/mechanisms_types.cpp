/*
 * Enters the component classes of the mirror, boat, light, path, wind, water, block and view
 * mechanisms in a type registry. Each class is paired with a text name spelled like the class
 * itself. The includes supply the class definitions that the Add calls are instantiated with, and
 * the function keeps no state of its own between calls.
 */
#include "mechanisms/mechanisms_types.h"

#include "mechanisms/balloon/balloon.h"
#include "mechanisms/bicycle/bicycle.h"
#include "mechanisms/blocks/block.h"
#include "mechanisms/blocks/block_activator.h"
#include "mechanisms/blocks/crate.h"
#include "mechanisms/blocks/lighting_block_group.h"
#include "mechanisms/blocks/rollable_object.h"
#include "mechanisms/blocks/squeeze_restore.h"
#include "mechanisms/boat/boat.h"
#include "mechanisms/boat/boat_chapter2.h"
#include "mechanisms/boat/boat_controller.h"
#include "mechanisms/boat/water_flow_control.h"
#include "mechanisms/boat/water_volume.h"
#include "mechanisms/light/character_light_activator.h"
#include "mechanisms/light/character_light_ports.h"
#include "mechanisms/light/laser.h"
#include "mechanisms/light/light_bulb.h"
#include "mechanisms/light/light_link.h"
#include "mechanisms/light/light_link_port.h"
#include "mechanisms/light/light_modifier.h"
#include "mechanisms/light/light_occluder.h"
#include "mechanisms/mirror/mirror.h"
#include "mechanisms/mirror/mirror_camera_script.h"
#include "mechanisms/mirror/mirror_culling_camera.h"
#include "mechanisms/mirror/mirror_placer.h"
#include "mechanisms/mirror/mirror_reflection_script.h"
#include "mechanisms/mirror/mirror_script.h"
#include "mechanisms/mirror/mirror_zone.h"
#include "mechanisms/mirror/mirrored_target.h"
#include "mechanisms/path/enable_path_movement.h"
#include "mechanisms/path/moving_platforms_proxy.h"
#include "mechanisms/path/path_movement.h"
#include "mechanisms/path/path_movement_controller.h"
#include "mechanisms/path/platform_block.h"
#include "mechanisms/path/platform_group.h"
#include "mechanisms/view/cigarette.h"
#include "mechanisms/view/condition_collider.h"
#include "mechanisms/view/dynamic_object.h"
#include "mechanisms/view/gate.h"
#include "mechanisms/view/matching_object.h"
#include "mechanisms/view/portal.h"
#include "mechanisms/water/cup_handle.h"
#include "mechanisms/water/disappear_when_collide.h"
#include "mechanisms/water/pipe_link.h"
#include "mechanisms/water/set_water_level.h"
#include "mechanisms/water/water_box.h"
#include "mechanisms/water/water_box_sign.h"
#include "mechanisms/water/water_container.h"
#include "mechanisms/wind/custom_wind_zone.h"
#include "mechanisms/wind/fan.h"
#include "mechanisms/wind/force_field.h"
#include "platform/scene/type_info.h"

namespace sl {

void RegisterMechanismsTypes(TypeRegistry& registry) {
    // The name is a literal and is not derived from the class, so renaming a class leaves its text
    // name as it was. The compiler checks the class but not the spelling in quotes.
    registry.Add<Mirror>("Mirror");
    registry.Add<MirrorPlacer>("MirrorPlacer");
    registry.Add<MirrorZone>("MirrorZone");
    registry.Add<MirrorCullingCamera>("MirrorCullingCamera");
    registry.Add<MirrorScript>("MirrorScript");
    registry.Add<MirrorCameraScript>("MirrorCameraScript");
    registry.Add<MirrorReflectionScript>("MirrorReflectionScript");
    registry.Add<MirroredTarget>("MirroredTarget");
    registry.Add<BoatChapter2>("BoatChapter2");
    registry.Add<Boat>("Boat");
    registry.Add<BoatController>("BoatController");
    registry.Add<WaterFlowControl>("WaterFlowControl");
    registry.Add<WaterVolume>("WaterVolume");
    // CharacterBounds, which LightOccluder holds by value, has no entry here, and neither has
    // ePortStatus, whose text names come from its EnumNames specialization.
    registry.Add<CharacterLightPorts>("CharacterLightPorts");
    registry.Add<Laser>("Laser");
    registry.Add<LightLink>("LightLink");
    registry.Add<LightLinkPort>("LightLinkPort");
    // No include above is named after this class; its definition comes in through one of the other
    // headers, so take care when trimming the includes.
    registry.Add<LaserBeam>("LaserBeam");
    registry.Add<LightBulb>("LightBulb");
    registry.Add<CharacterLightActivator>("CharacterLightActivator");
    // These names stand for whole types. The names of a type's fields are given separately, in its
    // Describe method, as LightOccluder and LightModifier do.
    registry.Add<LightOccluder>("LightOccluder");
    registry.Add<LightModifier>("LightModifier");
    registry.Add<PathMovement>("PathMovement");
    registry.Add<PathMovementController>("PathMovementController");
    registry.Add<EnablePathMovement>("EnablePathMovement");
    registry.Add<MovingPlatformsProxy>("MovingPlatformsProxy");
    registry.Add<PlatformBlock>("PlatformBlock");
    registry.Add<PlatformGroup>("PlatformGroup");
    registry.Add<WaterBoxSign>("WaterBoxSign");
    registry.Add<Balloon>("Balloon");
    registry.Add<CustomWindZone>("CustomWindZone");
    // Also a class without an include of its own name; it depends on what the other headers bring
    // in.
    registry.Add<BalloonHandle>("BalloonHandle");
    registry.Add<Fan>("Fan");
    registry.Add<ForceField>("ForceField");
    registry.Add<Bicycle>("Bicycle");
    registry.Add<DynamicObject>("DynamicObject");
    registry.Add<ConditionCollider>("ConditionCollider");
    registry.Add<Gate>("Gate");
    registry.Add<Portal>("Portal");
    registry.Add<MatchingObject>("MatchingObject");
    registry.Add<Cigarette>("Cigarette");
    registry.Add<WaterContainer>("WaterContainer");
    registry.Add<WaterBox>("WaterBox");
    registry.Add<PipeLink>("PipeLink");
    registry.Add<SetWaterLevel>("SetWaterLevel");
    registry.Add<DisappearWhenCollide>("DisappearWhenCollide");
    registry.Add<CupHandle>("CupHandle");
    registry.Add<Block>("Block");
    registry.Add<BlockActivator>("BlockActivator");
    registry.Add<RollableObject>("RollableObject");
    registry.Add<Crate>("Crate");
    registry.Add<SqueezeRestore>("SqueezeRestore");
    // A new mechanism component needs its header above and a line in this list. Leaving the line
    // out still compiles, so the omission shows up only when the type is looked up by name.
    registry.Add<LightingBlockGroup>("LightingBlockGroup");
}

}  // namespace sl
