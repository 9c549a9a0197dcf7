#pragma once
/// Switches a path mover on or off, and may set its speed, once, at its own start.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class PathMovement;
template <class T>
class TypeInfo;

class EnablePathMovement : public Component {
public:
    static void Describe(TypeInfo<EnablePathMovement>& type);

    Ref<PathMovement> pathMovement;
    bool enableMovement = true;
    /// Negative keeps the mover's speed.
    float speed = -1.0f;

protected:
    void OnStart() override;
};

}  // namespace sl
