/*
 * Keeps one list of references per kind of animation component and updates the entries once per
 * Animate call. Components join through Track, and leave when their reference goes empty or Forget
 * is given their object. Disabling a component does not remove it: its entry is skipped until it
 * is enabled again.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/timeline.h"
#include "platform/scene/errors.h"

namespace sl {
namespace {

template <class T>
void Add(std::vector<Ref<T>>& list, T& item) {
    // Components ask to be tracked at every enable; without this search a re-enabled one would be
    // updated twice in a frame.
    Ref<T> ref(item);
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

}  // namespace

AnimationSystem::AnimationSystem(const AnimationOptions& options) : library_(options.content) {}

AnimationSystem* AnimationSystem::Current() {
    return Engine::Exists() ? Engine::Current().System<AnimationSystem>() : nullptr;
}

void AnimationSystem::Track(Animator& animator) {
    Add(animators_, animator);
}
void AnimationSystem::Track(Animation& animation) {
    Add(animations_, animation);
}
void AnimationSystem::Track(Timeline& timeline) {
    Add(timelines_, timeline);
}

template <class T>
void AnimationSystem::Step(std::vector<Ref<T>>& list) {
    // Indexed, since an update may enable components that join the list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        T* item = list[i].Get();
        if (!item || !item->IsActiveAndEnabled() || item->IsDestroyPending()) continue;
        const float dt = item->UpdateMode == AnimationUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                                               : Time::DeltaTime();
        Guarded(item, "animation", [&] { item->Update(dt); });
    }
    // Empty references are dropped only after the loop, so that indexes do not shift while it
    // runs.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

void AnimationSystem::Animate() {
    Step(animators_);
    Step(animations_);
    // Timelines last: what they set wins over the state machines for this frame.
    Step(timelines_);
}

void AnimationSystem::Forget(const EngineObject& object) {
    auto drop = [&](auto& list) {
        // Compares handles, without resolving the references.
        std::erase_if(list, [&](const auto& r) { return r.RawHandle() == object.Handle(); });
    };
    drop(animators_);
    drop(animations_);
    drop(timelines_);
}

}  // namespace sl
