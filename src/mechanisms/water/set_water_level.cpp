/*
 * Passes `level` to the referenced WaterPlane as its target from `OnEnable`; with no plane set,
 * enabling does nothing.
 */
#include "mechanisms/water/set_water_level.h"

#include "platform/scene/type_info.h"
#include "world/water_plane.h"

namespace sl {

void SetWaterLevel::Describe(TypeInfo<SetWaterLevel>& type) {
    type.Field("water", &SetWaterLevel::water).Field("level", &SetWaterLevel::level);
}

void SetWaterLevel::OnEnable() {
    if (WaterPlane* plane = water.Get()) plane->SetTargetLevel(level);
}

}  // namespace sl
