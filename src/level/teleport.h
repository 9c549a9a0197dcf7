#pragma once
/// Moves an object (the player unless told otherwise) to a location each time it becomes active.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
template <class T>
class TypeInfo;

class Teleport : public Component {
public:
    static void Describe(TypeInfo<Teleport>& type);

    /// None: the object tagged "Player", looked up once.
    Ref<SceneObject> TargetObject;
    /// None: the teleport does nothing.
    Ref<SceneObject> TeleportLocation;
    /// Detach the target from its parent after the move, keeping its world pose.
    bool NullParent = false;
    /// Switch the target's path mover off.
    bool DisableMovement = false;

protected:
    void OnEnable() override;
};

}  // namespace sl
