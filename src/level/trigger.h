#pragma once
/// The generic level trigger: firing switches its target (or listed components on it) on or off,
/// after an optional delay, up to `TriggerCount` times. In-level triggers are numbered by the
/// level manager, which keeps which of them fired.

#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class SceneObject;
template <class T>
class TypeInfo;

class Trigger : public Component {
public:
    static void Describe(TypeInfo<Trigger>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    Ref<SceneObject> Target;
    /// Type names of components on the target switched in place of its activity.
    std::vector<std::string> ComponentsToEnable;
    /// Firing turns off rather than on.
    bool Disable = false;
    /// Seconds of game time between firing and acting.
    float Delay = 0.0f;
    /// Negative: without limit; 0 never fires.
    int TriggerCount = 1;
    bool ResetWhenAwake = true;
    bool ResetWhenExit = false;
    std::string TagOfTrigger = "Player";
    Ref<SceneObject> TriggerObject;
    Vec3 CameraDir{0.0f};
    bool CameraBidirection = false;
    bool InLevel = true;
    bool AllowReentrance = true;
    Color debugColor{0.0f, 1.0f, 0.0f, 0.2f};

    /// Fires from code; nothing without a target, when spent, or when recorded as fired.
    void StartTrigger();
    int FireCount() const { return triggerCount_; }

private:
    static Routine OnTrigged(Ref<Trigger> self, Ref<SceneObject> target, bool disable, float delay,
                             std::vector<std::string> components);
    /// Once the count is used up: records the switch and the fired state, and switches off.
    void RecordIfSpent(SceneObject& target, bool switchedActivity, bool active);

    int index_ = -1;
    int triggerCount_ = 0;
};

}  // namespace sl
