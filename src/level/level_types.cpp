#include "level/level_types.h"

#include "level/check_point.h"
#include "level/check_point_direction.h"
#include "level/check_point_manual.h"
#include "level/check_point_setter.h"
#include "level/coin.h"
#include "level/coin_sprite.h"
#include "level/health.h"
#include "level/ladder.h"
#include "level/level_zone.h"
#include "level/mass_modifier.h"
#include "level/player_bounds.h"
#include "level/stompable.h"
#include "level/trigger.h"
#include "platform/scene/type_info.h"

namespace sl {

void RegisterLevelTypes(TypeRegistry& registry) {
    registry.Add<CheckPoint>("CheckPoint");
    registry.Add<CheckPointDirection>("CheckPointDirection");
    registry.Add<CheckPointManual>("CheckPointManual");
    registry.Add<CheckPointSetter>("CheckPointSetter");
    registry.Add<Coin>("Coin");
    registry.Add<CoinSprite>("CoinSprite");
    registry.Add<Health>("Health");
    registry.Add<Ladder>("Ladder");
    registry.Add<LadderTop>("LadderTop");
    registry.Add<LevelZone>("LevelZone");
    registry.Add<MassModifier>("MassModifier");
    registry.Add<PlayerBounds>("PlayerBounds");
    registry.Add<Stompable>("Stompable");
    registry.Add<Trigger>("Trigger");
}

}  // namespace sl
