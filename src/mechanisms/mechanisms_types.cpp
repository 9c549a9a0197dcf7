#include "mechanisms/mechanisms_types.h"

#include "mechanisms/balloon/balloon.h"
#include "mechanisms/boat/boat_chapter2.h"
#include "mechanisms/light/character_light_ports.h"
#include "mechanisms/light/laser.h"
#include "mechanisms/light/light_link.h"
#include "mechanisms/light/light_link_port.h"
#include "mechanisms/mirror/mirror.h"
#include "mechanisms/path/enable_path_movement.h"
#include "mechanisms/path/moving_platforms_proxy.h"
#include "mechanisms/path/path_movement.h"
#include "mechanisms/path/path_movement_controller.h"
#include "mechanisms/path/platform_block.h"
#include "mechanisms/path/platform_group.h"
#include "mechanisms/view/dynamic_object.h"
#include "mechanisms/water/water_box_sign.h"
#include "mechanisms/water/water_container.h"
#include "mechanisms/wind/custom_wind_zone.h"
#include "platform/scene/type_info.h"

namespace sl {

void RegisterMechanismsTypes(TypeRegistry& registry) {
    registry.Add<Mirror>("Mirror");
    registry.Add<BoatChapter2>("BoatChapter2");
    registry.Add<CharacterLightPorts>("CharacterLightPorts");
    registry.Add<Laser>("Laser");
    registry.Add<LightLink>("LightLink");
    registry.Add<LightLinkPort>("LightLinkPort");
    registry.Add<PathMovement>("PathMovement");
    registry.Add<PathMovementController>("PathMovementController");
    registry.Add<EnablePathMovement>("EnablePathMovement");
    registry.Add<MovingPlatformsProxy>("MovingPlatformsProxy");
    registry.Add<PlatformBlock>("PlatformBlock");
    registry.Add<PlatformGroup>("PlatformGroup");
    registry.Add<WaterBoxSign>("WaterBoxSign");
    registry.Add<Balloon>("Balloon");
    registry.Add<CustomWindZone>("CustomWindZone");
    registry.Add<DynamicObject>("DynamicObject");
    registry.Add<WaterContainer>("WaterContainer");
}

}  // namespace sl
