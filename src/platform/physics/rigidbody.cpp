/*
 * Connects the body component to the physics world's simulation. Settings and start velocities
 * live in the component's own fields, and `world_` decides where calls go: while it is set,
 * velocity and pose are read from the simulation through `body_`, otherwise from the fields and
 * the transform. OnEnable registers the body, and both OnDisable and the destructor take it out.
 * The constraint codec turns flag sets into names and back.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/physics/physics_world_state.h"
#include "platform/scene/engine.h"

namespace sl {
namespace {

detail::PushMode ToPush(ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            return detail::PushMode::Force;
        case ForceMode::Acceleration:
            return detail::PushMode::Acceleration;
        case ForceMode::Impulse:
            return detail::PushMode::Impulse;
        case ForceMode::VelocityChange:
            return detail::PushMode::VelocityChange;
    }
    // Reached only by a value outside the enum, which is treated as a plain force.
    return detail::PushMode::Force;
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool ReadConstraint(const Value& v, RigidbodyConstraints& out, FieldReader& r) {
    // The comma operator drops whatever Error returns, so the result is false and `out` keeps its
    // old value.
    if (!v.IsString()) return r.Error("expected a constraint name or a list of them"), false;
    for (const auto& [name, value] : EnumNames<RigidbodyConstraints>::kNames) {
        if (name == v.AsString()) {
            out = value;
            return true;
        }
    }
    return r.Error("unknown member \"" + v.AsString() + "\""), false;
}

std::string NameOf(RigidbodyConstraints c) {
    for (const auto& [name, value] : EnumNames<RigidbodyConstraints>::kNames) {
        if (value == c) return std::string(name);
    }
    return {};
}

}  // namespace

// List entries are combined with OR: FreezePositionX and FreezeRotation give 2 | 112 = 114, and an
// empty list gives None. `out` is assigned only after every entry was read, so one bad name leaves
// it unchanged.
bool FieldCodec<RigidbodyConstraints>::Read(const Value& v, RigidbodyConstraints& out, FieldReader& r) {
    if (!v.IsArray()) return ReadConstraint(v, out, r);
    RigidbodyConstraints all = RigidbodyConstraints::None;
    for (const Value& e : v.AsArray()) {
        RigidbodyConstraints one{};
        if (!ReadConstraint(e, one, r)) return false;
        all = all | one;
    }
    out = all;
    return true;
}

Value FieldCodec<RigidbodyConstraints>::Write(RigidbodyConstraints c) {
    if (std::string named = NameOf(c); !named.empty()) return named;
    // Mixed flags: the largest named groups first, then single axes.
    Value::Array names;
    // Flags already covered by a group are cleared from `left`, so no axis is listed twice. For
    // 114, FreezePosition (14) is incomplete, FreezeRotation (112) is taken, and the remaining 2
    // becomes FreezePositionX.
    unsigned left = unsigned(c);
    for (RigidbodyConstraints group :
         {RigidbodyConstraints::FreezePosition, RigidbodyConstraints::FreezeRotation}) {
        if (HasAll(RigidbodyConstraints(left), group)) {
            names.emplace_back(NameOf(group));
            left &= ~unsigned(group);
        }
    }
    for (const auto& [name, value] : EnumNames<RigidbodyConstraints>::kNames) {
        unsigned bits = unsigned(value);
        // `bits & (bits - 1)` is zero only for a single bit, so the group names are passed over
        // here: 14 & 13 = 12.
        if (bits != 0 && (bits & (bits - 1)) == 0 && (left & bits)) names.emplace_back(std::string(name));
    }
    return names;
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) world_->Internal().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    // A body that is already registered is not added twice. Without an engine or a physics world
    // it stays unregistered and works from its own fields.
    if (world_ || !Engine::Exists()) return;
    PhysicsWorld* world = Engine::Current().System<PhysicsWorld>();
    if (!world) return;
    world_ = world;
    world->Internal().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Internal().RemoveBody(*this);
}

// An unregistered body can ignore the change, because Position() and Rotation() then read the
// transform directly.
void Rigidbody::Watch::OnTransformChanged() {
    if (owner_.world_) owner_.world_->Internal().BodyTransformChanged(owner_);
}

// Passes the body itself and not the changed value, so setters must write their field before
// calling this.
void Rigidbody::SettingsChanged() {
    if (world_) world_->Internal().BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // NaN differs even from itself, so the equality test alone would let it through. An unchanged
    // value returns early and spares the world an update.
    if (!std::isfinite(mass) || mass == mass_) return;
    mass_ = mass;
    SettingsChanged();
}
void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag == drag_) return;
    drag_ = drag;
    SettingsChanged();
}
void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag == angularDrag_) return;
    angularDrag_ = drag;
    SettingsChanged();
}
void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    SettingsChanged();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    SettingsChanged();
}
// Replaces the whole flag set; to add an axis, combine it with Constraints() first.
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (constraints == constraints_) return;
    constraints_ = constraints;
    SettingsChanged();
}

Vec3 Rigidbody::Velocity() const {
    return world_ ? detail::ToF(world_->Internal().simulation.Velocity(body_)) : velocity_;
}
void Rigidbody::SetVelocity(Vec3 velocity) {
    if (!Finite(velocity)) return;
    // The field is stored in either case, but Velocity() reads the simulation while registered, so
    // that has to be told as well.
    velocity_ = velocity;
    if (world_) world_->Internal().simulation.SetVelocity(body_, detail::ToD(velocity));
}
Vec3 Rigidbody::AngularVelocity() const {
    return world_ ? detail::ToF(world_->Internal().simulation.AngularVelocity(body_)) : angularVelocity_;
}
void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (!Finite(velocity)) return;
    angularVelocity_ = velocity;
    if (world_) world_->Internal().simulation.SetAngularVelocity(body_, detail::ToD(velocity));
}

Vec3 Rigidbody::Position() const {
    if (!world_) return GetTransform().Position();
    DVec3 p;
    glm::dquat q;
    world_->Internal().simulation.Pose(body_, p, q);
    return detail::ToF(p);
}
Quat Rigidbody::Rotation() const {
    if (!world_) return GetTransform().Rotation();
    DVec3 p;
    glm::dquat q;
    world_->Internal().simulation.Pose(body_, p, q);
    return Quat(q);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    // Unlike a velocity, a force on an unregistered body is dropped and not kept for later.
    if (!world_ || !Finite(force)) return;
    world_->Internal().simulation.AddForce(body_, detail::ToD(force), ToPush(mode));
}
void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!world_ || !Finite(torque)) return;
    world_->Internal().simulation.AddTorque(body_, detail::ToD(torque), ToPush(mode));
}

void Rigidbody::MovePosition(Vec3 position) {
    if (!Finite(position)) return;
    if (!world_) {
        GetTransform().SetPosition(position);
        return;
    }
    auto& b = world_->Internal().bodies[std::size_t(body_)];
    // One flag covers both halves of the target pose, so the first move call fills the other half
    // with the current pose. A later MoveRotation finds `hasMove` set and leaves this position
    // alone. The check must therefore come before the flag is set.
    if (!b.hasMove) b.moveRotation = glm::dquat(Rotation());
    b.hasMove = true;
    b.movePosition = detail::ToD(position);
}
void Rigidbody::MoveRotation(Quat rotation) {
    if (!world_) {
        GetTransform().SetRotation(rotation);
        return;
    }
    auto& b = world_->Internal().bodies[std::size_t(body_)];
    if (!b.hasMove) b.movePosition = detail::ToD(Position());
    b.hasMove = true;
    // The target is brought to unit length, since the caller's quaternion may have drifted from
    // it.
    b.moveRotation = glm::normalize(glm::dquat(rotation));
}

void Rigidbody::Sleep() {
    if (world_) world_->Internal().simulation.Sleep(body_);
}
void Rigidbody::WakeUp() {
    if (world_) world_->Internal().simulation.WakeUp(body_);
}
bool Rigidbody::IsSleeping() const {
    return world_ && world_->Internal().simulation.IsSleeping(body_);
}

// Properties go through the public setters, so values set by name get the same checks and reach
// the simulation like any other change.
void Rigidbody::Describe(TypeInfo<Rigidbody>& type) {
    type.SingleOnObject()
        .Property("mass", &Rigidbody::Mass, &Rigidbody::SetMass)
        .Property("drag", &Rigidbody::Drag, &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::AngularDrag, &Rigidbody::SetAngularDrag)
        .Property("useGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity)
        .Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic)
        .Property("constraints", &Rigidbody::Constraints, &Rigidbody::SetConstraints)
        .Property("velocity", &Rigidbody::Velocity, &Rigidbody::SetVelocity)
        .Property("angularVelocity", &Rigidbody::AngularVelocity, &Rigidbody::SetAngularVelocity);
}

}  // namespace sl
