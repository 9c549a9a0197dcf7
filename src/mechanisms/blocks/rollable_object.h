#pragma once
/// A body that rolls along the camera's right axis when the player walks into it, once it stands
/// upright. One lying on its side (turned about z at wake) is held kinematic until a key-press
/// operation raises it. A respawn puts it back where it woke, raised if it was raised.

#include "level/player_respawn_listener.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
class Rigidbody;
class UserOperation;
template <class T>
class TypeInfo;

class RollableObject final : public Component, public IPlayerRespawnListener {
public:
    /// The axis must lie this close to across the camera's right axis for a push to roll it.
    static constexpr float kAcrossView = 0.2f;
    /// The player must walk faster than this to push.
    static constexpr float kMinPushSpeed = 0.1f;

    static void Describe(TypeInfo<RollableObject>& type);

    Vec3 rotateAxis{0.0f, 0.0f, 1.0f};
    /// Size of the push impulse.
    float force = 1.0f;
    /// Stands upright and can be rolled.
    bool interactable = true;
    Vec3 positionOrg{0.0f};
    Vec3 rotationOrg{0.0f};

    /// Raises a fallen object and reports the step done; an upright one ignores it.
    void OnUserOperation(Ref<UserOperation> userOp);
    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;

    /// The push direction: the camera's right axis by the walking sign, near-0 and near-1
    /// components snapped.
    static Vec3 PushDirection(Vec3 cameraRight, float horizontalSpeed);

protected:
    void OnWake() override;
    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

private:
    void Contact(const Collider& other);
    void Push(const Collider& other);

    Ref<Rigidbody> rb_;
};

}  // namespace sl
