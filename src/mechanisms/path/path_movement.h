#pragma once
/// A mover of a target along a path. Riders read its world velocity every step; the level
/// manager numbers it and remembers which movers were running.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
template <class T>
class TypeInfo;

class PathMovement : public Component {
public:
    static void Describe(TypeInfo<PathMovement>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    /// The object moved; this object when unset.
    Ref<SceneObject> TargetObject;
    float Speed = 1.0f;
    bool OneShot = false;
    bool RepeatableOneShot = false;
    bool IsControlled = false;

    /// The mover's world velocity in the current frame.
    Vec3 CurrentSpeed() const { return currentSpeed_; }
    /// The mover moves only while this is true.
    bool ActiveInRuntime() const { return activeInRuntime_; }
    void SetActiveInRuntime(bool active) { activeInRuntime_ = active; }
    bool Stop() const { return stop_; }
    void SetStop(bool stop) { stop_ = stop; }

private:
    int index_ = -1;
    Vec3 currentSpeed_{0.0f};
    bool activeInRuntime_ = true;
    bool stop_ = false;
};

}  // namespace sl
