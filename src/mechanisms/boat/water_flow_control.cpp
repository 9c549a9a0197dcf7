/*
 * Switches the river's current by trigger events from one chosen object and remembers that it is
 * inside. The per-frame check clears that memory when the object goes away without an exit event.
 */
#include "mechanisms/boat/water_flow_control.h"

#include "platform/physics/collider.h"
#include "platform/scene/type_info.h"

namespace sl {

void WaterFlowControl::Describe(TypeInfo<WaterFlowControl>& type) {
    type.Field("Water", &WaterFlowControl::Water).Field("Boat", &WaterFlowControl::Boat);
}

void WaterFlowControl::OnTriggerEnter(Collider& other) {
    WaterSurface* water = Water.Get();
    // A second enter before an exit does nothing, so a current that BoatController started again
    // inside the volume keeps running.
    if (!water || &other.Object() != Boat.Get() || entered_) return;
    water->SetFlowEnabled(false);
    entered_ = true;
}

void WaterFlowControl::OnTriggerExit(Collider& other) {
    WaterSurface* water = Water.Get();
    if (!water || &other.Object() != Boat.Get()) return;
    water->SetFlowEnabled(true);
    entered_ = false;
}

void WaterFlowControl::OnStep() {
    const SceneObject* boat = Boat.Get();
    if (!Water || !boat) return;
    // A respawned boat leaves with its collider switched off, which sends no exit.
    const Collider* collider = boat->GetComponent<Collider>();
    // This clears only the flag and leaves the current as it is; the next arrival can then stop
    // the current again.
    if (!boat->ActiveInHierarchy() || (collider && !collider->IsOn())) entered_ = false;
}

}  // namespace sl
