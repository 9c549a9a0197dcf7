#pragma once
/// Shows the seconds of scaled game time since it was switched on, since the last respawn at a
/// checkpoint that lists it, or since a reset was asked for.

#include "level/player_respawn_listener.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class Text;

class TimeCounter final : public Component, public IPlayerRespawnListener {
public:
    Ref<Text> text;
    /// A request from the scene: the count starts again at the end of this frame's step.
    bool ResetCounter = false;

    static void Describe(TypeInfo<TimeCounter>& type);

    float Time() const { return time_; }
    void ResetTimer() { time_ = 0; }
    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;

private:
    void OnEnable() override { ResetTimer(); }
    void OnStep() override;

    float time_ = 0;
};

}  // namespace sl
