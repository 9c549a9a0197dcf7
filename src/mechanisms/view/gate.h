#pragma once
/// A frame in the level, its collider's box, that the player passes by perspective: facing along
/// the passing direction and seen from the camera wholly inside the frame, the player is frozen and
/// carried to the child "Transport". A portal among the gate's descendants ends the carry. A
/// respawn at a checkpoint that lists the gate lets it be passed again.

#include <vector>

#include "level/player_respawn_listener.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class Camera;
class CharacterBehavior;
class Collider;
class PlayerBounds;
class QuilloController;
class Renderer;
class SceneObject;
template <class T>
class TypeInfo;

class Gate : public Component, public IPlayerRespawnListener {
public:
    /// The player must face along the gate and along `dirToPass` at least this well.
    static constexpr float kFacingAlignment = 0.9f;

    static void Describe(TypeInfo<Gate>& type);

    Vec3 dirToPass{0};
    /// Seconds of the smoothed carry, and the wait before the release; negative holds the player
    /// at "Transport" at once and never releases it.
    float smoothTime = 1;
    std::vector<Ref<SceneObject>> objectsToDisable;
    /// Seconds between the pass and the carry.
    float transportDelay = 1;
    /// Also switch the camera follow off while the player is frozen.
    bool disableTargetFollow = false;
    bool passed = false;
    /// The carry runs: the player is pulled to "Transport" every frame while the gate is on.
    bool transport = false;

    /// Freezes (false) or releases (true) the player; whatever the player lacks is skipped.
    void EnablePlayerBehavior(bool enable);
    void onPlayerRespawnInThisCheckpoint(CheckPoint* checkpoint, CharacterBehavior* player) override;

protected:
    void OnWake() override;
    void OnStep() override;

private:
    /// The frame's outline on the player's plane, as the test compares it.
    struct Outline {
        float lo = 0;
        float hi = 0;
        float bottom = 0;
        float top = 0;
        Vec3 weights{0};
    };

    bool FindPlayer();
    void FrameTest();
    bool Facing(Vec3 playerForward) const;
    bool ProjectFrame(const Camera& camera, Vec3 playerPosition, Vec3 playerForward, Outline& out) const;
    bool Framed(const Outline& outline) const;
    void Pass();
    void PullPlayer();
    Routine Carry();
    Routine Release();

    Ref<Collider> collder_;
    Ref<SceneObject> player_;
    Ref<QuilloController> playerController_;
    Ref<CharacterBehavior> playerBehavior_;
    Ref<PlayerBounds> playerBounds_;
    Ref<Renderer> playerRenderer_;
    Ref<SceneObject> transport_;
    Vec3 velocity_{0};
};

}  // namespace sl
