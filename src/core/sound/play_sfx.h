#pragma once
/// An animator state's effect: plays `sfx` through the sound manager on the animator's object
/// while the state is active.

#include "platform/animation/state_behaviour.h"
#include "platform/audio/audio_clip.h"

namespace sl {

class PlaySFX final : public StateBehaviour {
public:
    AudioClip sfx;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) override;

    static void Describe(StructInfo<PlaySFX>& info) { info.Field("sfx", &PlaySFX::sfx); }
};

}  // namespace sl
