#pragma once
/// The engine's animation: after the routines of each frame it advances every enabled animator,
/// named-clip animation and timeline, on scaled time or, where a component asks, unscaled time.

#include <filesystem>
#include <vector>

#include "platform/animation/animation_library.h"
#include "platform/scene/engine.h"

namespace sl {

class Animator;
class Animation;
class Timeline;

struct AnimationOptions {
    /// Where Animators/ and Animations/ are; empty: only what code adds to the library.
    std::filesystem::path content;
};

class AnimationSystem final : public EngineSystem {
public:
    explicit AnimationSystem(const AnimationOptions& options = {});

    /// The running engine's, or none.
    static AnimationSystem* Current();

    AnimationLibrary& Library() { return library_; }

    /// Advances the component every frame from now on while it is active and enabled; the
    /// components ask for this themselves when enabled.
    void Track(Animator& animator);
    void Track(Animation& animation);
    void Track(Timeline& timeline);

    void Animate() override;
    void Forget(const EngineObject& object) override;

private:
    template <class T>
    void Step(std::vector<Ref<T>>& list);

    AnimationLibrary library_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<Timeline>> timelines_;
};

}  // namespace sl
