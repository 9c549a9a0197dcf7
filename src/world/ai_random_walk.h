#pragma once
/// The walker that scripted level pieces drive: it walks along its right axis at `Speed`, turns at
/// walls and, with `AvoidFalling`, at the end of its own projected ground; a direction switcher
/// turns it by quarter turns or stops it, and it can be started, stopped and pointed either way.
/// A checkpoint's respawn puts it back to its start pose, standing still.

#include "level/player_respawn_listener.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "world/creatures/walker_ground.h"

namespace sl {

class Animator;
class MoveDirSwitcher;
class QuilloController;
template <class T>
class TypeInfo;

class AIRandomWalk : public Component, public IPlayerRespawnListener {
public:
    /// Degrees of the timed turn.
    static constexpr float kTimedTurn = 90.0f;

    static void Describe(TypeInfo<AIRandomWalk>& type);

    /// Walking speed; the horizontal force of each frame is this times the direction sign.
    float Speed = 0.0f;
    bool AvoidFalling = false;
    bool CheckWall = true;
    /// Its world components apply to the matching components of the right axis; y lifts the ray.
    Vec3 HoleDetectionOffset{0.1f, 0.1f, 0.0f};
    float HoleDetectionRaycastLength = 1.0f;
    /// Layers the hole ray tests; empty means "PlatformsProxy".
    LayerMask PlatformMask;
    /// Bounds of the timed turn's interval.
    Vec2 IntervalMinMax{2.0f, 3.0f};
    /// Only proxies on the object the walker stands on count as ground.
    bool OnlyOnePlatform = true;
    bool AlwaysVisible = false;
    /// Walks through camera turns, with gravity, collisions and colliders forced on each frame.
    bool AlwaysUpdate = true;
    /// When set, only the switcher turns the walker.
    Ref<MoveDirSwitcher> Switcher;
    Ref<Animator> animator;

    /// Back to the speed recorded when the walker woke.
    void StartMoving();
    /// Speed 0 and the local scale from waking back, which undoes a flip; the sign stays.
    void StopMoving();
    /// The sign of the walking direction along the right axis.
    void SetDirection(float sign) { direction_ = sign < 0 ? -1.0f : 1.0f; }
    float Direction() const { return direction_; }
    /// Adds the angle to the walker's yaw and re-reads its controller's axes.
    void OnMoveDirChanged(float angle);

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
    void DrawInterval();
    void TimedTurn();
    /// Adds `degrees` to the local yaw and gives the controller the new right axis.
    void Turn(float degrees);

    Ref<QuilloController> controller_;
    WalkerOrbitGate orbit_;
    WalkerHoleRay holeRay_;
    float direction_ = 1.0f;
    Vec3 startPosition_{0.0f};
    Vec3 startAngles_{0.0f};
    Vec3 initialScale_{1.0f};
    float interval_ = 0.0f;
    // Nothing advances it, so the timed turn fires only for an interval of 0 or below.
    float turnCounter_ = 0.0f;
    bool intervalDrawn_ = false;
    float walkingSpeed_ = 0.0f;
};

}  // namespace sl
