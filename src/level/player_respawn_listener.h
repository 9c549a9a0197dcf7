#pragma once
/// A component that undoes what happened since a checkpoint when the player spawns there. A
/// checkpoint calls it on the components of its listed objects, after placing the player and
/// before setting the camera; it must finish at once.

namespace sl {

class CharacterBehavior;
class CheckPoint;

class IPlayerRespawnListener {
public:
    virtual ~IPlayerRespawnListener() = default;
    virtual void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) = 0;
};

}  // namespace sl
