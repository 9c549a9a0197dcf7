#pragma once
/// Drives one path mover from a control; the mover it drives is not saved as running.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class PathMovement;
template <class T>
class TypeInfo;

class PathMovementController : public Component {
public:
    static void Describe(TypeInfo<PathMovementController>& type);

    Ref<PathMovement> pathMovement;
};

}  // namespace sl
