/*
 * Each entry gets its own routine, which waits out its delay and then writes its parameter through
 * Apply. The waits run side by side from the moment of enabling: delays of 1 and 3 fire at 1 and 3
 * seconds, not at 1 and 4.
 */
#include "world/effects/animation_sequence.h"

#include "core/game_manager.h"
#include "platform/animation/animator.h"

namespace sl {

void AnimationSequence::Describe(TypeInfo<AnimationSequence>& type) {
    type.Field("animator", &AnimationSequence::animator).Field("sequence", &AnimationSequence::sequence);
}

void AnimationSequence::OnEnable() {
    if (!animator) animator = Ref<Animator>(GetComponent<Animator>());
    GameManager* game = GameManager::Instance();
    if (!animator || !game) return;
    for (const ASequence& entry : sequence) game->Start(ApplyLater(animator, entry));
}

// Both arguments are copies because the coroutine outlives the loop that started it.
Routine AnimationSequence::ApplyLater(Ref<Animator> animator, ASequence entry) {
    co_await Seconds(entry.delay);
    // The animator may have gone during the wait, so it is looked up only now.
    if (Animator* target = animator.Get()) Apply(*target, entry);
}

void AnimationSequence::Apply(Animator& animator, const ASequence& entry) {
    switch (entry.parameterType) {
        case AnimatorControllerParameterType::Float:
            animator.SetFloat(entry.parameterName, entry.paramterValue);
            break;
        // The value is stored as a float for each type: 2.7 is cut to 2 here, and a Bool is true
        // only above 0.
        case AnimatorControllerParameterType::Int:
            animator.SetInteger(entry.parameterName, int(entry.paramterValue));
            break;
        case AnimatorControllerParameterType::Bool:
            animator.SetBool(entry.parameterName, entry.paramterValue > 0);
            break;
        case AnimatorControllerParameterType::Trigger:
            animator.SetTrigger(entry.parameterName);
            break;
    }
}

}  // namespace sl
