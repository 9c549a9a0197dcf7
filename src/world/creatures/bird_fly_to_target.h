#pragma once
/// Sends a bird to a target when enabled (directly or by a trigger array), after an optional
/// delay: by flight, or by an immediate placement that can hand the bird to the path mover on
/// its object, whose end lands it. For the bird tagged "av_bird" the target is kept in the store,
/// so the bird stands there after a reload; a send without a target keeps nothing.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class SceneObject;
class av_Bird;
template <class T>
class TypeInfo;

class BirdFlyToTarget : public Component {
public:
    static void Describe(TypeInfo<BirdFlyToTarget>& type);

    Ref<av_Bird> bird;
    Ref<SceneObject> target;
    /// Seconds between enabling and sending.
    float delay = 0.0f;
    bool immediate = false;
    /// The immediate placement puts the bird into its flying look.
    bool intoFlyState = true;
    bool enableBirdPathmovement = false;
    bool landWhenAllDone = true;
    bool disableWhenTriggered = false;
    /// Copied into the bird on enable.
    float flyDragScale = 1.0f;

    void FlyToTarget();
    /// The path mover's end: lands the bird when `landWhenAllDone`.
    void DoneAction();

protected:
    void OnEnable() override;

private:
    void Immediate(av_Bird& bird, const SceneObject& goal);
    static Routine SendLater(Ref<BirdFlyToTarget> sender, float seconds);
};

}  // namespace sl
