#include "world/creatures/ai_avoid_falling.h"

#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "world/ai_random_walk.h"
#include "world/creatures/ai_simple_walk.h"

namespace sl {

void AIAvoidFalling::Describe(TypeInfo<AIAvoidFalling>& type) {
    type.Field("target", &AIAvoidFalling::target).Field("aovidFalling", &AIAvoidFalling::aovidFalling);
}

bool* AIAvoidFalling::Flag(bool simpleWalker) const {
    SceneObject* object = target.Get();
    if (!object) return nullptr;
    if (simpleWalker) {
        AISimpleWalk* simple = object->GetComponent<AISimpleWalk>();
        return simple ? &simple->AvoidFalling : nullptr;
    }
    AIRandomWalk* random = object->GetComponent<AIRandomWalk>();
    return random ? &random->AvoidFalling : nullptr;
}

void AIAvoidFalling::OnEnable() {
    if (!target) return;
    set_ = false;
    // The simple walker first; a random walker on the same object is looked at when the simple
    // one already has the value.
    for (const bool simpleWalker : {true, false}) {
        bool* flag = Flag(simpleWalker);
        if (!flag || *flag == aovidFalling) continue;
        remembered_ = *flag;
        *flag = aovidFalling;
        set_ = true;
        changedSimple_ = simpleWalker;
        return;
    }
}

void AIAvoidFalling::OnDisable() {
    if (!target || !set_) return;
    // Back into the walker that was changed, so one walker's value never lands in the other.
    if (bool* flag = Flag(changedSimple_)) *flag = remembered_;
}

}  // namespace sl
