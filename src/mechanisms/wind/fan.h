#pragma once
/// Turns the perspective illusion into wind. The fan is a projection object: on every proxy box
/// its projection makes (for the player, another walker or a balloon's wind part) it puts a wind
/// zone with its own settings, so what only looks as if it stood in front of the fan is blown.
/// Unseen, the fan blows nothing.

#include <vector>

#include "level/player_respawn_listener.h"
#include "mechanisms/wind/wind_settings.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
template <class T>
class TypeInfo;

class Fan : public Component, public WindSettings, public IPlayerRespawnListener {
public:
    static void Describe(TypeInfo<Fan>& type);

    /// Answers "AddProxy": a wind zone with the fan's settings on the new box; its force step is
    /// raised by the level's fan multiplier.
    void AddProxy(Ref<SceneObject> proxy);
    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;

protected:
    void OnWake() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    void SetChildrenActive(bool active);

    Vec3 positionOrg_{0};
    /// The floating objects this fan registered while seen.
    std::vector<Ref<SceneObject>> registered_;
};

}  // namespace sl
