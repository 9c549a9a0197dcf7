#pragma once
/// Holds an animator bool of a character (the player's by default) while the cue is on,
/// optionally switching the character's driver and follower off meanwhile; the bool is reset
/// after `stopDelay` or when the cue is switched off with `stopWhenDisabled`.

#include <string>

#include "platform/animation/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

template <class T>
class TypeInfo;

class PlayChrAnimation final : public Component {
public:
    Ref<Animator> animator;
    std::string condition;
    /// Seconds after which the bool is reset; 0 or less holds it.
    float stopDelay = -1;
    bool disableCharacter = true;
    bool stopWhenDisabled = false;

    static void Describe(TypeInfo<PlayChrAnimation>& type);

    /// Resets the bool and gives the character its driver and follower back.
    void Stop();

private:
    void OnEnable() override;
    void OnDisable() override;
    void SwitchCharacter(bool on) const;
    static Routine StopLater(Ref<PlayChrAnimation> cue, float delay);
};

}  // namespace sl
