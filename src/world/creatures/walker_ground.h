#pragma once
/// What both walking creatures share: the orbit gate that holds them during a camera turn, the
/// hole check against the proxies the projection builds for the walker, and the flip.

#include <array>
#include <span>

#include "platform/math/types.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"

namespace sl {

class Animator;
class BoxCollider;
class Component;
class QuilloController;
class SceneObject;
class TouchOrbit;
class Transform;

/// Clears its flag while the main camera's orbit turns and sets it once the turn has snapped.
class WalkerOrbitGate {
public:
    /// Finds the orbit on the main camera (once) and subscribes for `owner`.
    void Join(Component& owner);
    void Leave(Component& owner);
    bool UpdateEnabled() const { return updateEnabled_; }
    /// The orbit is in a step; false without one.
    bool InRotation() const;

private:
    Ref<TouchOrbit> orbit_;
    Ref<TouchOrbit> joined_;
    bool updateEnabled_ = true;
};

/// The hole ray of a walker: its collider (the controller's proxy box, looked up once) and the
/// hit buffer made with the walker, so that the check allocates nothing per frame.
class WalkerHoleRay {
public:
    static constexpr int kHitBufferSize = 50;

    /// The proxy box, taken from `controller` when none is cached yet; none without one.
    BoxCollider* Collider(const QuilloController& controller);
    BoxCollider* Cached() const;
    /// Casts straight down from `origin` and examines the hits in order: true at the first that
    /// is the walker's own proxy (same object name, distance not negative); with
    /// `onlyOnePlatform`, hits whose parent is not what the controller stands on are passed over.
    bool FindsOwnGround(Vec3 origin, float length, LayerMask mask, const SceneObject& walker,
                        QuilloController& controller, bool onlyOnePlatform);

private:
    Ref<BoxCollider> collider_;
    std::array<RaycastHit, kHitBufferSize> hits_{};
};

/// The one layer "PlatformsProxy" when `mask` is empty, else `mask`.
LayerMask ProxyMaskOr(LayerMask mask);

/// The examination of `FindsOwnGround`, over hits already cast.
bool FindsOwnGround(std::span<const RaycastHit> hits, const SceneObject& walker,
                    const QuilloController& controller, bool onlyOnePlatform);

/// The animator's "Speed" float (when it has one) to the controller's absolute horizontal speed.
void UpdateWalkAnimator(Animator* animator, const QuilloController& controller);
/// A side ray met a wall in the controller's last step.
bool HitsWall(const QuilloController& controller);

/// Negates the local scale's x, which mirrors the walker's figure.
void FlipX(Transform& transform);

}  // namespace sl
