#pragma once
/// A rigid body: the colliders on its object and its children (those without a nearer body of
/// their own) move together under gravity, forces and contacts.

#include <initializer_list>
#include <utility>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Axes along and about which a body may not move; flags that combine.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(unsigned(a) | unsigned(b));
}
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (unsigned(set) & unsigned(flags)) == unsigned(flags);
}

template <>
struct EnumNames<ForceMode> {
    static constexpr std::pair<std::string_view, ForceMode> kNames[] = {
        {"Force", ForceMode::Force},
        {"Acceleration", ForceMode::Acceleration},
        {"Impulse", ForceMode::Impulse},
        {"VelocityChange", ForceMode::VelocityChange}};
};

template <>
struct EnumNames<RigidbodyConstraints> {
    using C = RigidbodyConstraints;
    static constexpr std::pair<std::string_view, C> kNames[] = {
        {"None", C::None},
        {"FreezePositionX", C::FreezePositionX},
        {"FreezePositionY", C::FreezePositionY},
        {"FreezePositionZ", C::FreezePositionZ},
        {"FreezeRotationX", C::FreezeRotationX},
        {"FreezeRotationY", C::FreezeRotationY},
        {"FreezeRotationZ", C::FreezeRotationZ},
        {"FreezePosition", C::FreezePosition},
        {"FreezeRotation", C::FreezeRotation},
        {"FreezeAll", C::FreezeAll},
    };
};

/// Constraints are one member name or a list of them, combined.
template <>
struct FieldCodec<RigidbodyConstraints> {
    static bool Read(const Value& v, RigidbodyConstraints& out, FieldReader& r);
    static Value Write(RigidbodyConstraints c);
    static void Remap(RigidbodyConstraints&, const RefRemap&) {}
};

/// Dynamic bodies write their pose to the transform after each step; a transform moved by other
/// code carries the body along (a teleport). Kinematic bodies follow their transform and push
/// dynamic ones without being pushed back.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    /// Radians per second about world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    /// The body's pose as the simulation has it.
    Vec3 Position() const;
    Quat Rotation() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Moves there during the next step: a kinematic body sweeps and pushes, a dynamic one jumps.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    static void Describe(TypeInfo<Rigidbody>& type);

private:
    friend class PhysicsWorld;

    class Watch final : public TransformWatcher {
    public:
        explicit Watch(Rigidbody& owner) : owner_(owner) {}
        void OnTransformChanged() override;

    private:
        Rigidbody& owner_;
    };

    void OnEnable() override;
    void OnDisable() override;
    /// Passes the settings to the simulation when registered.
    void SettingsChanged();

    Watch watch_{*this};
    PhysicsWorld* world_ = nullptr;
    int body_ = -1;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Kept while not simulated, handed over when the body is made.
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
};

}  // namespace sl
