#include "mechanisms/path/path_movement.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

void PathMovement::Describe(TypeInfo<PathMovement>& type) {
    type.Property("Index", &PathMovement::Index, &PathMovement::SetIndex)
        .Field("TargetObject", &PathMovement::TargetObject)
        .Field("Speed", &PathMovement::Speed)
        .Field("OneShot", &PathMovement::OneShot)
        .Field("RepeatableOneShot", &PathMovement::RepeatableOneShot)
        .Field("IsControlled", &PathMovement::IsControlled)
        .Property("ActiveInRuntime", &PathMovement::ActiveInRuntime, &PathMovement::SetActiveInRuntime)
        .Property("Stop", &PathMovement::Stop, &PathMovement::SetStop);
}

}  // namespace sl
