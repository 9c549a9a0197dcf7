#include "world/world_types.h"

#include "platform/scene/type_info.h"
#include "world/ai_random_walk.h"
#include "world/av_bird.h"
#include "world/level_materials_mgr.h"
#include "world/rain_cloud.h"
#include "world/simple_translation.h"
#include "world/water_plane.h"

namespace sl {

void RegisterWorldTypes(TypeRegistry& registry) {
    registry.Add<SimpleTranslation>("SimpleTranslation");
    registry.Add<AIRandomWalk>("AIRandomWalk");
    registry.Add<av_Bird>("av_Bird");
    registry.Add<LevelMaterialsMgr>("LevelMaterialsMgr");
    registry.Add<WaterPlane>("WaterPlane");
    registry.Add<RainCloud>("RainCloud");
}

}  // namespace sl
