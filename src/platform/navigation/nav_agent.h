#pragma once
/// Steers a character toward a destination over walkable ground: the straight line when it is
/// free, else the nearest heading to either side, up to square to the goal along a wall, that is
/// clear of obstacles and still has ground under the next stretch. It steers locally and finds
/// no path: a way that needs a turn away from the goal (a U-shaped pocket) leaves it blocked. It moves
/// nothing itself: its owner reads `DesiredVelocity()`, moves the body and places the agent with
/// `SetNextPosition`.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"

namespace sl {

template <class T>
class TypeInfo;

class NavAgent final : public Component {
public:
    /// Units per second along the chosen heading.
    float speed = 1.5f;
    /// Ground-plane distance to the destination at which the agent has arrived.
    float stoppingDistance = 0.1f;
    /// Half the body's width: the clearance kept from walls.
    float radius = 0.3f;
    /// Body height: obstacles between step height and it block the way.
    float height = 1.8f;
    /// How far ahead a heading must be clear.
    float lookAhead = 1.0f;
    /// The largest step down the agent still walks over.
    float maxDrop = 0.6f;
    /// What blocks the way and what counts as ground.
    LayerMask walkableMask = LayerMask::Everything();
    bool isStopped = false;

    static void Describe(TypeInfo<NavAgent>& type);

    void SetDestination(Vec3 destination);
    Vec3 Destination() const { return destination_; }
    bool HasDestination() const { return hasDestination_; }
    /// The agent's place; its object's position until `SetNextPosition` gives another.
    Vec3 Position() const;
    void SetNextPosition(Vec3 position);
    /// Places the agent and its object.
    void Warp(Vec3 position);
    /// Ground-plane distance left; 0 without a destination.
    float RemainingDistance() const;
    bool Arrived() const;
    /// The velocity the agent wants now: zero when stopped, arrived or with every heading blocked.
    Vec3 DesiredVelocity() const;
    /// Every heading was blocked at the last `DesiredVelocity()`.
    bool Blocked() const { return blocked_; }

private:
    bool HeadingClear(Vec3 from, Vec3 heading, float stretch) const;
    bool WallAlong(Vec3 from, Vec3 heading, float stretch) const;
    bool GroundUnder(Vec3 point) const;

    Vec3 destination_{0};
    bool hasDestination_ = false;
    bool hasPosition_ = false;
    Vec3 position_{0};
    mutable bool blocked_ = false;
};

}  // namespace sl
