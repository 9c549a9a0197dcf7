#pragma once
/// Makes a character face a given world direction, or an object, when switched on (by a
/// trigger's component list), after an optional delay; it switches itself off when it wakes.
/// The wait runs on the game manager and ends when the level is gone.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class CharacterBehavior;
class SceneObject;
template <class T>
class TypeInfo;

class FlipCharacter : public Component {
public:
    /// Facings closer than this (as a dot product) to the wanted one need no flip.
    static constexpr float kSameFacing = 0.9f;

    static void Describe(TypeInfo<FlipCharacter>& type);

    /// None: the character of the object tagged "Player", looked up and remembered.
    Ref<CharacterBehavior> Character;
    /// The world direction to face, taken as it stands; zero means none.
    Vec3 Facing{0.0f};
    /// An object to face when `Facing` is zero.
    Ref<SceneObject> FacingTarget;
    /// Seconds of game time before acting.
    float delay = 0.0f;

protected:
    void OnWake() override;
    void OnEnable() override;

private:
    static Routine Flip(Ref<FlipCharacter> self);
    /// The character, looked up when none is set; none without a player.
    CharacterBehavior* TakeCharacter();
    void FaceWantedWay(CharacterBehavior& character) const;
};

}  // namespace sl
