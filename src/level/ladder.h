#pragma once
/// A ladder trigger on an object tagged "Ladder", and the trigger at its top. Climbing itself is
/// the character's; these carry the settings it reads.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace sl {

class Collider;
template <class T>
class TypeInfo;

class Ladder : public Component {
public:
    static void Describe(TypeInfo<Ladder>& type);

    /// The platform at the ladder's top.
    Ref<SceneObject> ladderPlatform;
    /// A direct child: the character is placed at it.
    Ref<SceneObject> ladderBottomPoint;
    bool attachPlayer = false;
    bool onlyChangeHeight = false;
    bool disallowMoveUp = false;
    int stayFrameCounter = 2;

    /// The ladder's own box.
    Collider* GetCollider() const;
};

class LadderTop : public Component {
public:
    static void Describe(TypeInfo<LadderTop>& type);

    bool StopUpward = false;

    /// The ladder of the parent object.
    Ladder* GetLadder() const;
};

}  // namespace sl
