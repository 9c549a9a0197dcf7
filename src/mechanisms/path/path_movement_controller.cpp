#include "mechanisms/path/path_movement_controller.h"

#include "mechanisms/path/path_movement.h"
#include "platform/scene/type_info.h"

namespace sl {

void PathMovementController::Describe(TypeInfo<PathMovementController>& type) {
    type.Field("pathMovement", &PathMovementController::pathMovement);
}

}  // namespace sl
