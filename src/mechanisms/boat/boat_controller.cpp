/*
 * Reverses the river's present flow direction before starting the flow, so a river that stood
 * still runs the other way; without water nothing happens.
 */
#include "mechanisms/boat/boat_controller.h"

#include "platform/scene/type_info.h"

namespace sl {

void BoatController::Describe(TypeInfo<BoatController>& type) {
    type.Field("Water", &BoatController::Water);
}

void BoatController::TurnCurrent() {
    WaterSurface* water = Water.Get();
    if (!water) return;
    water->SetFlowDirection(OppositeAlongSurface(water->FlowDirection()));
    water->SetFlowEnabled(true);
}

}  // namespace sl
