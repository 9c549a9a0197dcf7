#pragma once
/// A pickup that slows the game down for a while and comes back when the player respawns at a
/// checkpoint that lists it. Slow motion keeps the scale from before it began and returns to that
/// once the last running pickup ends, however many pickups or pauses came in between; its end
/// also comes when the pickup is gone with its level.

#include "level/player_respawn_listener.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"

namespace sl {

class Collider;
template <class T>
class TypeInfo;

class TimeModifier : public Component, public IPlayerRespawnListener {
public:
    static void Describe(TypeInfo<TimeModifier>& type);

    /// Made at the pickup when it is taken.
    Ref<SceneObject> Effect;
    /// The time scale while active.
    float TimeSpeed = 0.5f;
    /// Real seconds of slow motion.
    float Duration = 1.0f;

    /// Pickups whose slow motion is running now, in the whole game.
    static int RunningCount();

    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;

protected:
    void OnTriggerEnter(Collider& other) override;
    virtual Routine ChangeTime();

private:
    void SetShown(bool shown);
};

}  // namespace sl
