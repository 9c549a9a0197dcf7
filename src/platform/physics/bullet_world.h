#pragma once
/// The rigid-body simulation, kept behind this interface so that no header sees the library.
/// Solid colliders are named by their world entry index and bodies by their body index; shapes
/// come in as world shapes and are placed relative to each body's pose here.

#include <memory>
#include <span>
#include <vector>

#include "platform/physics/world_shape.h"

namespace sl::detail {

struct BodySettings {
    double mass = 1;
    double drag = 0;
    double angularDrag = 0.05;
    bool useGravity = true;
    bool kinematic = false;
    bool freezePosition[3] = {false, false, false};
    bool freezeRotation[3] = {false, false, false};
};

enum class PushMode { Force, Acceleration, Impulse, VelocityChange };

/// One contact point of a touching pair, `normalOnB` pointing from B towards A.
struct SolidContact {
    int entryA = -1;
    int entryB = -1;
    DVec3 pointA{0};
    DVec3 pointB{0};
    DVec3 normalOnB{0};
    double distance = 0;
    int bodyA = -1;
    int bodyB = -1;
};

/// Says whether two solid colliders may touch.
class PairFilter {
public:
    virtual bool Allowed(int entryA, int entryB) const = 0;

protected:
    ~PairFilter() = default;
};

class BulletWorld {
public:
    explicit BulletWorld(const PairFilter& filter);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void SetGravity(const DVec3& gravity);

    /// Adds, updates or (with nullptr) removes a solid collider that belongs to no body.
    void SetStatic(int entry, const WorldShape* shape);
    bool HasStatic(int entry) const;

    void CreateBody(int body, const BodySettings& settings, const DVec3& position, const DQuat& rotation);
    void DestroyBody(int body);
    /// The body's solid colliders, in world space, placed against its current pose. Rebuilds the
    /// body only when something differs from what it has.
    void SetBodyShapes(int body, std::span<const int> entries, std::span<const WorldShape* const> shapes,
                       const DVec3& position, const DQuat& rotation);
    /// Stops naming `entry` as one of the body's colliders until its shapes are set again.
    void ForgetBodyEntry(int body, int entry);
    void ApplySettings(int body, const BodySettings& settings);

    /// Puts the body there at once, without sweeping.
    void Teleport(int body, const DVec3& position, const DQuat& rotation);
    /// Where a kinematic body is to be at the end of the next step.
    void SetKinematicTarget(int body, const DVec3& position, const DQuat& rotation);
    void Pose(int body, DVec3& position, DQuat& rotation) const;
    /// Moved by the simulation in the last step: dynamic and awake.
    bool Moves(int body) const;
    /// Has solid colliders, so it may touch static ones.
    bool HasSolids(int body) const;

    DVec3 Velocity(int body) const;
    void SetVelocity(int body, const DVec3& velocity);
    DVec3 AngularVelocity(int body) const;
    void SetAngularVelocity(int body, const DVec3& velocity);
    void AddForce(int body, const DVec3& force, PushMode mode);
    void AddTorque(int body, const DVec3& torque, PushMode mode);
    void Sleep(int body);
    void WakeUp(int body);
    bool IsSleeping(int body) const;

    void Step(double seconds);
    /// The touching points after the last step, within `maxSeparation`.
    void Contacts(double maxSeparation, std::vector<SolidContact>& out) const;
    /// Forgets every touching pair, so that changed ignore rules apply from the next step.
    void ResetPairs();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sl::detail
