#pragma once
/// The plain back-and-forth walker: it walks along its right axis, turns at walls and, with
/// `AvoidFalling`, at the end of its own projected ground. It rests during camera turns, pauses
/// and house videos (with no force, so it does not slide on), and on request while the camera
/// looks along its path; it plays run and landing sounds and leaves a landing effect. Enabling it,
/// a checkpoint's respawn and a living zone put it back to its start pose.

#include <limits>
#include <vector>

#include "level/player_respawn_listener.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "world/creatures/walker_ground.h"

namespace sl {

class Animator;
class QuilloController;
class SceneObject;
template <class T>
class TypeInfo;

class AISimpleWalk : public Component, public IPlayerRespawnListener {
public:
    /// Beyond this absolute alignment of the camera's forward axis with the path, `IdleWhenCamFwd`
    /// holds the walker.
    static constexpr float kCamAlongPath = 0.9f;
    /// No in-air start height measured yet.
    static constexpr float kNoHeight = std::numeric_limits<float>::lowest();

    static void Describe(TypeInfo<AISimpleWalk>& type);

    float Speed = 0.0f;
    bool AvoidFalling = false;
    /// Walls do not turn the walker.
    bool AvoidBlock = false;
    /// Also a ray at the leading edge, against what the walker last stood on.
    bool DetectHoleWhenMargin = true;
    /// x: distance of the hole ray ahead of the leading edge; y: its height above the bottom.
    Vec3 HoleDetectionOffset{0.0f};
    float HoleDetectionRaycastLength = 1.0f;
    LayerMask PlatformMask;
    bool OnlyOnePlatform = true;
    bool IdleWhenCamFwd = false;
    /// Walks even while standing on nothing.
    bool AlwaysUpdate = false;
    Ref<SceneObject> TouchTheGroundEffect;
    Ref<SceneObject> RunSfx;
    Ref<SceneObject> LandSfx;
    /// A landing counts only for a drop above this.
    float LandingThreshold = 0.1f;
    bool AlwaysVisible = false;
    Ref<Animator> animator;

    /// Back to the start pose (once woken), and the object activated.
    void Respawn();
    virtual void FXPlayRunSound();
    virtual void FXStopRunSound();
    virtual void FXPlayLandSound();
    void ResetLandSound();
    float Direction() const { return direction_; }

    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void OnLateStep() override;

    virtual void UpdateAnimator();
    virtual void CheckForWalls();
    virtual void CheckForHoles();
    virtual void ChangeDirection();

private:
    /// The frame's gates before any force: camera, orbit, pause, house video.
    bool Resting();
    /// The edge ray against the collider last stood on.
    bool EdgeOverGround(Vec3 origin) const;
    void LandingAndRunSound();
    /// Removes the landing effects whose particles have all died out.
    void ClearFinishedEffects();

    Ref<QuilloController> controller_;
    WalkerOrbitGate orbit_;
    WalkerHoleRay holeRay_;
    float direction_ = 1.0f;
    Vec3 startPosition_{0.0f};
    Quat startRotation_ = IdentityQuat();
    float initialDirection_ = 1.0f;
    Vec3 initialScale_{1.0f};
    float inAirStartY_ = kNoHeight;
    Ref<SceneObject> body_;
    Quat bodyRotation_ = IdentityQuat();
    Ref<SceneObject> light_;
    Quat lightRotation_ = IdentityQuat();
    bool runSoundPlaying_ = false;
    std::vector<Ref<SceneObject>> landingEffects_;
};

}  // namespace sl
