#pragma once
/// A rideable bicycle built up in three stages: lying on its side until a key-press operation
/// stands it up, then completed part by part through matching pairs in the listed order, then
/// ridden: the next operation seats the player, gives its controller and character the bicycle's
/// rays, box, speeds and jump, and carries the bicycle with the player, wheels turning. Another
/// operation dismounts and gives everything back.

#include <vector>

#include "level/player_respawn_listener.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class CharacterBehavior;
class MatchingObject;
class QuilloController;
class SceneObject;
class UserOperation;
template <class T>
class TypeInfo;

class Bicycle : public Component, public IPlayerRespawnListener {
public:
    /// Seconds the character is held still on the saddle before riding.
    static constexpr float kMountHold = 0.5f;
    /// The bicycle points along the camera's right (or left) beyond this dot product.
    static constexpr float kFacingAlignment = 0.9f;

    static void Describe(TypeInfo<Bicycle>& type);

    Ref<SceneObject> WheelFront;
    Ref<SceneObject> WheelRear;
    /// In the required order; each carries a matching half whose first child is the mounted part.
    std::vector<Ref<SceneObject>> MissingParts;
    Ref<SceneObject> PlayerPlaceholder;
    /// Degrees of wheel turn per unit of horizontal speed.
    float WheelRotateSpeed = 0;
    bool HideIfUnuse = true;
    // The controller's ray settings while ridden.
    float RayOffset = 0.05f;
    float CheckBelowRayOffset = 0.1f;
    float CheckBelowRayLength = 0.2f;
    float CheckAboveRayOffset = 0;
    float CheckAboveRayLength = 0.02f;
    float CheckSidesRayOffset = 0;
    float CheckSidesRayLength = 0.02f;
    float SidesRaySpeedScale = 1;
    /// Factor on walking and running speed while ridden.
    float SpeedScale = 1;
    float JumpHeight = 0.5f;
    /// The controller's proxy box while ridden.
    Vec3 ColliderCenter{0};
    Vec3 ColliderSize{0};
    /// All parts in place: mounting allowed.
    bool canBeUse = false;
    /// Standing; cleared at start when the bicycle lies tilted.
    bool interactable = false;
    bool playerIsOn = false;
    Vec3 positionOrg{0};
    Vec3 rotationOrg{0};

    /// Answers "OnUserOperation": stands the bicycle up, or mounts or dismounts it once complete.
    void OnUserOperation(Ref<UserOperation> userOp);
    /// The veto on each missing part's match: parts are taken in order, once standing.
    bool OnMissingPartMatching(bool result, MatchingObject* objSelf, MatchingObject* objTarget);
    void OnUse();
    void Unuse();
    /// Holds the character still (true) or lets it ride with the bicycle (false).
    void ConstaintPlayer(bool b);
    Routine UnConstraintPlayer();
    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;

    bool PartMatched(std::size_t i) const {
        return i < missingPartMatchFlags_.size() && missingPartMatchFlags_[i];
    }

protected:
    void OnWake() override;
    void OnStart() override;
    void OnDisable() override;
    void OnStep() override;

private:
    /// The controller's ray settings and proxy box, the character's jump height.
    struct RiderSettings {
        float rayOffset = 0.05f;
        float checkBelowRayOffset = 0.1f;
        float checkBelowRayLength = 0.2f;
        float checkAboveRayOffset = 0;
        float checkAboveRayLength = 0.02f;
        float checkSidesRayOffset = 0;
        float checkSidesRayLength = 0.02f;
        float sidesRaySpeedScale = 1;
        float jumpHeight = 0;
        Vec3 colliderCenter{0};
        Vec3 colliderSize{0};
    };

    bool FindPlayer();
    void FaceAlong();
    RiderSettings Ridden() const;
    static RiderSettings Read(const QuilloController& controller, const CharacterBehavior& behavior);
    static void Apply(const RiderSettings& settings, QuilloController& controller,
                      CharacterBehavior& behavior);
    void ScaleSpeeds(bool up);
    void TurnWheels();
    /// One flag per part; a part missing from the level data counts as matched.
    void ResetMatchFlags();
    /// Gives the character back what the hold took; `carry` also takes the bicycle along.
    void FreePlayer(bool carry);
    /// Ends a hold still running without the ride starting: the character is freed all the same.
    void CancelHold();
    /// Moves the bicycle so its saddle is where the player is (it may have respawned meanwhile).
    void SeatUnderPlayer();

    Ref<SceneObject> player_;
    Ref<QuilloController> controller_;
    Ref<CharacterBehavior> behavior_;
    RiderSettings org_;
    std::vector<bool> missingPartMatchFlags_;
    Ref<UserOperation> userOp_;
    /// The running `UnConstraintPlayer`, none when no hold is pending.
    RoutineHandle hold_;
};

}  // namespace sl
