/*
 * Hands its settings to the path mover in one pass at start and does nothing afterwards; without a
 * mover it only logs a warning.
 */
#include "mechanisms/path/enable_path_movement.h"

#include "mechanisms/path/path_movement.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"

namespace sl {

void EnablePathMovement::Describe(TypeInfo<EnablePathMovement>& type) {
    type.Field("pathMovement", &EnablePathMovement::pathMovement)
        .Field("enableMovement", &EnablePathMovement::enableMovement)
        .Field("speed", &EnablePathMovement::speed);
}

void EnablePathMovement::OnStart() {
    PathMovement* mover = pathMovement.Get();
    if (!mover) {
        log::Warn("{}: no path mover to switch", DebugName());
        return;
    }
    mover->SetEnabled(enableMovement);
    // Zero counts as a speed to set, and switching the mover off leaves its speed alone.
    if (enableMovement && speed >= 0) mover->Speed = speed;
}

}  // namespace sl
