/*
 * Runs a Bullet dynamics world over colliders and bodies that callers address by integer ids,
 * which index the static and body tables. A collider's WorldShape is turned into a SolidDesc by
 * Describe and compared with the one last used; a difference leads to MakeShape or, for static
 * boxes, ReshapeBox. Bullet objects carry their ids in two user indices, a static's entry in the
 * first and a body's slot in the second, and the pair filter and contact report read them back.
 * CreateBody must come before other calls on a slot. A body whose shapes or settings change leaves
 * the world and returns through AddBody. Forces and kinematic targets go in before Step; poses and
 * contacts are read after it.
 */
#include "platform/physics/bullet_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <deque>

namespace sl::detail {
namespace {

// Bullet multiplies the friction of the two touching objects, so a contact between two of these
// sees 0.6 * 0.6 = 0.36.
constexpr double kFriction = 0.6;
/// Lets spheres and capsules roll and slow down instead of rolling on for ever.
constexpr double kRollingFriction = 0.02;
constexpr double kSpinningFriction = 0.02;
/// Thinner boxes and smaller spheres are padded to this, which the solver needs.
constexpr double kMinDimension = 1e-4;
// The margin is this share of a box's thinnest half extent, capped by kDefaultMargin: a half
// extent of 0.1 gives 0.01, while 0.5 would give 0.05 and is held to 0.04.
constexpr double kBoxMarginShare = 0.1;
constexpr double kDefaultMargin = 0.04;
// Unlike a box, a hull is not shrunk to make room for its margin, so it makes contact this far
// outside its points.
constexpr double kHullMargin = 0.01;
/// Below these speeds for a while a body goes to sleep.
constexpr double kSleepLinear = 0.05;
constexpr double kSleepAngular = 0.05;
/// Shapes differing by less than this (relatively) are the same.
constexpr double kSameShape = 1e-9;
// The dot of two unit quaternions is the cosine of half the angle between them, so this lets
// through about 2.8e-6 radians.
constexpr double kSameRotationDot = 1 - 1e-12;
// Bullet takes a mass of 0 to mean immovable, so a body that is not kinematic is kept above it.
constexpr double kMinMass = 1e-7;
/// Stands in for a body without solid colliders; it touches nothing.
constexpr double kGhostRadius = 0.01;

btVector3 ToBt(const DVec3& v) {
    return {v.x, v.y, v.z};
}
DVec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Bullet's quaternion constructor takes w last and glm's takes it first; the two conversions
// reorder the parts.
btQuaternion ToBt(const DQuat& q) {
    return {q.x, q.y, q.z, q.w};
}
DQuat FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform MakeTransform(const DVec3& p, const DQuat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

/// Bodies compare shapes placed from float transforms, which round with the body's distance
/// from the origin; this much of that distance is noise.
constexpr double kFloatSlack = 1e-6;

// The 1 keeps the tolerance from vanishing near the origin. For two vectors of length 10 it is
// 1e-9 * 21 = 2.1e-8, plus `slack`.
bool Near(const DVec3& a, const DVec3& b, double slack) {
    return glm::length(a - b) <= kSameShape * (1 + glm::length(a) + glm::length(b)) + slack;
}

/// A collider's shape as the simulation wants it, placed in some frame.
struct SolidDesc {
    // The kind decides which sizes count: `half` for a box, `radius` for a sphere, `radius` and
    // `halfHeight` for a capsule, `points` for a hull. Describe resets the rest, so SameAs can
    // compare every field whatever the kind.
    ShapeKind kind = ShapeKind::None;
    DVec3 position{0};
    DQuat rotation{1, 0, 0, 0};
    DVec3 half{0};
    double radius = 0;
    double halfHeight = 0;
    std::vector<DVec3> points;

    /// `slack`: an absolute tolerance on top of the relative one.
    bool SameAs(const SolidDesc& o, double slack = 0) const {
        // A quaternion and its negative are the same rotation, hence the absolute value.
        if (kind != o.kind || !Near(position, o.position, slack) ||
            std::abs(glm::dot(rotation, o.rotation)) < kSameRotationDot)
            return false;
        if (!Near(half, o.half, slack) || std::abs(radius - o.radius) > kSameShape * (1 + radius) ||
            std::abs(halfHeight - o.halfHeight) > kSameShape * (1 + halfHeight) ||
            points.size() != o.points.size())
            return false;
        // Points are compared in order, so the same cloud listed differently counts as another
        // shape and is merely rebuilt.
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!Near(points[i], o.points[i], slack)) return false;
        }
        return true;
    }
    // Compares kind and sizes alone, by giving a copy of the other description this one's
    // placement before the full test.
    bool SameForm(const SolidDesc& o) const {
        SolidDesc moved = o;
        moved.position = position;
        moved.rotation = rotation;
        return SameAs(moved);
    }
};

/// The rotation whose y axis is `axis`.
DQuat RotationToY(const DVec3& axis) {
    // `axis` must have unit length. The quaternion (1 + cos, cross product), once normalised, is
    // the shortest turn from y to it: for (1, 0, 0) it is (1, 0, 0, -1) before scaling, a quarter
    // turn about -z. For opposite vectors all four parts vanish and could not be normalised, so a
    // half turn about x is returned instead.
    DVec3 from(0, 1, 0);
    double d = glm::dot(from, axis);
    if (d > 1 - 1e-12) return DQuat(1, 0, 0, 0);
    if (d < -1 + 1e-12) return DQuat(0, 1, 0, 0);
    DVec3 c = glm::cross(from, axis);
    return glm::normalize(DQuat(1 + d, c.x, c.y, c.z));
}

/// An orthonormal right-handed frame close to the box's (mirroring and shear fold away: a box is
/// symmetric).
DQuat BoxRotation(const DMat3& basis) {
    DVec3 a = basis[0], b = basis[1];
    double la = glm::length(a), lb = glm::length(b);
    // With x or y collapsed, or both on one line, no frame can be made from them, so only z is
    // used. The quarter turn puts the box's z on the y line, which RotationToY then lays along
    // `c`; the sign may flip, which a symmetric box does not show.
    if (la == 0 || lb == 0 || glm::length(glm::cross(a, b)) <= 1e-12 * la * lb) {
        DVec3 c = basis[2];
        if (glm::length(c) == 0) return DQuat(1, 0, 0, 0);
        return RotationToY(glm::normalize(c)) * glm::angleAxis(glm::half_pi<double>(), DVec3(1, 0, 0));
    }
    DVec3 e0 = a / la;
    // Taking away b's part along e0 removes shear, and building e2 as a cross product keeps the
    // frame right-handed even when the basis is mirrored; quat_cast needs a pure rotation.
    DVec3 e1 = glm::normalize(b - e0 * glm::dot(b, e0));
    DVec3 e2 = glm::cross(e0, e1);
    return glm::normalize(glm::quat_cast(DMat3(e0, e1, e2)));
}

// Restates a world-space shape relative to a frame, so that a collider moving rigidly with its
// body yields the same description each time. `frameRot` must be a unit quaternion, since its
// conjugate serves as its inverse. `out` may be reused: all its fields are overwritten, and
// clearing `points` keeps their memory.
void Describe(const WorldShape& s, const DVec3& framePos, const DQuat& frameRot, SolidDesc& out) {
    DQuat inv = glm::conjugate(frameRot);
    out.kind = s.kind;
    out.points.clear();
    out.half = DVec3(0);
    out.radius = out.halfHeight = 0;
    DVec3 pos(0);
    DQuat rot(1, 0, 0, 0);
    switch (s.kind) {
        case ShapeKind::Box:
            pos = s.center;
            rot = BoxRotation(s.basis);
            // The scale in the basis is folded into the half extents, because Bullet gets only a
            // rotation: a half extent of 0.5 on an axis of length 2 becomes 1.
            for (int i = 0; i < 3; ++i)
                out.half[i] = std::max(kMinDimension, s.half[i] * glm::length(s.basis[i]));
            break;
        case ShapeKind::Sphere:
            pos = s.p0;
            out.radius = std::max(kMinDimension, s.radius);
            break;
        case ShapeKind::Capsule: {
            // The ends are the centres of the caps: (0, 0, 0) and (0, 2, 0) give a centre of (0,
            // 1, 0) and a halfHeight of 1. Ends that coincide have no axis to divide by the
            // length, so the rotation stays identity.
            pos = (s.p0 + s.p1) * 0.5;
            DVec3 axis = s.p1 - s.p0;
            double len = glm::length(axis);
            rot = len > 0 ? RotationToY(axis / len) : DQuat(1, 0, 0, 0);
            out.halfHeight = len * 0.5;
            out.radius = std::max(kMinDimension, s.radius);
            break;
        }
        case ShapeKind::Hull:
        case ShapeKind::Triangles:
            // Non-convex meshes touch bodies through their hull.
            out.kind = ShapeKind::Hull;
            // The points themselves are moved into the frame, so the placement worked out below
            // comes to zero offset and no rotation.
            pos = framePos;
            rot = frameRot;
            for (const DVec3& v : s.hull.vertices) out.points.push_back(inv * (v - framePos));
            break;
        case ShapeKind::None:
            break;
    }
    out.position = inv * (pos - framePos);
    out.rotation = glm::normalize(inv * rot);
}

// The caller owns the returned shape. Placement is not part of it: `position` and `rotation` go
// into the object's pose or the compound's child transform.
btCollisionShape* MakeShape(const SolidDesc& d) {
    switch (d.kind) {
        case ShapeKind::Box: {
            auto* box = new btBoxShape(ToBt(d.half));
            box->setMargin(
                std::min(kDefaultMargin, kBoxMarginShare * std::min({d.half.x, d.half.y, d.half.z})));
            // The stored dimensions exclude the margin, which Bullet adds back around them, so the
            // box's outer size stays exactly `half`.
            box->setImplicitShapeDimensions(ToBt(d.half) - btVector3(1, 1, 1) * box->getMargin());
            return box;
        }
        case ShapeKind::Sphere:
            return new btSphereShape(d.radius);
        case ShapeKind::Capsule:
            // Bullet's capsule lies along y, which is why Describe turns y onto the axis, and it
            // takes the whole distance between the cap centres, not half.
            return new btCapsuleShape(d.radius, d.halfHeight * 2);
        case ShapeKind::Hull: {
            auto* hull = new btConvexHullShape();
            // `false` puts off recomputing the bounds, which would otherwise be done over all
            // points for each one added; the call after the loop does it once.
            for (const DVec3& p : d.points) hull->addPoint(ToBt(p), false);
            hull->recalcLocalAabb();
            hull->setMargin(kHullMargin);
            return hull;
        }
        default:
            return nullptr;
    }
}

/// Updates a box in place (shapes rewritten every frame); false when it must be remade.
bool ReshapeBox(btCollisionShape* shape, const SolidDesc& d) {
    // Both the new description and the existing shape must be boxes, since the cast below is
    // unchecked.
    if (d.kind != ShapeKind::Box || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    auto* box = static_cast<btBoxShape*>(shape);
    box->setMargin(std::min(kDefaultMargin, kBoxMarginShare * std::min({d.half.x, d.half.y, d.half.z})));
    box->setImplicitShapeDimensions(ToBt(d.half) - btVector3(1, 1, 1) * box->getMargin());
    return true;
}

// One slot per entry id; a null `object` marks an empty one. The record's pointers own the object
// and its shape, and `desc` is what they were last built from.
struct StaticRecord {
    btCollisionObject* object = nullptr;
    btCollisionShape* shape = nullptr;
    SolidDesc desc;
};

/// Keeps the pose a kinematic body is to reach; dynamic bodies report theirs into it.
struct Motion final : btMotionState {
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& t) override { pose = t; }
};

// One slot per body id; a null `body` marks a free one. `shapes`, `entries` and `descs` run
// parallel to the compound's children, so none may be reordered or shortened alone. The compound
// does not own its children. While `ghost` is set there is no compound and the body uses the
// shared ghost shape.
struct BodyRecord {
    btRigidBody* body = nullptr;
    btCompoundShape* compound = nullptr;
    std::vector<btCollisionShape*> shapes;
    std::vector<int> entries;  // per compound child; -1 once forgotten
    std::vector<SolidDesc> descs;
    Motion motion;
    BodySettings settings;
    bool ghost = true;
};

/// Calls `f(entry)` for the entries an object stands for: its own, or its body's colliders.
template <class F>
bool AnyEntry(const std::deque<BodyRecord>& bodies, const btCollisionObject* o, F&& f) {
    // A first index of 0 or more means a static; bodies hold -1 there and their slot in the
    // second. The result is true at the first entry `f` accepts, and false for a body with no
    // colliders left.
    if (o->getUserIndex() >= 0) return f(o->getUserIndex());
    int b = o->getUserIndex2();
    if (b < 0 || std::size_t(b) >= bodies.size()) return false;
    for (int e : bodies[std::size_t(b)].entries) {
        if (e >= 0 && f(e)) return true;
    }
    return false;
}

/// Asks the pair filter at every step, so ignore rules hold between bodies' colliders too.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* config, const PairFilter& filter,
                        const std::deque<BodyRecord>& bodies)
        : btCollisionDispatcher(config), filter_(filter), bodies_(bodies) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Bullet's own rules go first, being cheaper than the nested search. After that the pair
        // passes as soon as one collider of `a` is allowed against one of `b`.
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        return AnyEntry(bodies_, a, [&](int ea) {
            return AnyEntry(bodies_, b, [&](int eb) { return filter_.Allowed(ea, eb); });
        });
    }

private:
    const PairFilter& filter_;
    const std::deque<BodyRecord>& bodies_;
};

}  // namespace

struct BulletWorld::Impl {
    explicit Impl(const PairFilter& f);
    ~Impl();

    // Held by reference here and in the dispatcher, so the caller's filter must outlive the world.
    const PairFilter& filter;
    btDefaultCollisionConfiguration config;
    std::vector<StaticRecord> statics;
    // A deque, because each btRigidBody keeps a pointer to the `motion` inside its record: growing
    // at the end leaves existing records where they are, while a vector would move them.
    std::deque<BodyRecord> bodies;
    std::unique_ptr<FilteringDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btSphereShape ghostShape{kGhostRadius};
    DVec3 gravity{0, -9.81, 0};
    /// Kept between calls: a moving body's shapes are described every step.
    std::vector<SolidDesc> scratchDescs;

    // Turns a contact's object and child index into a collider entry. A static has only one, so
    // its child index is ignored; a forgotten collider or an index out of range gives -1.
    int EntryOf(const btCollisionObject* o, int childIndex) const {
        if (o->getUserIndex() >= 0) return o->getUserIndex();
        int b = o->getUserIndex2();
        if (b < 0 || std::size_t(b) >= bodies.size()) return -1;
        const auto& entries = bodies[std::size_t(b)].entries;
        return childIndex >= 0 && std::size_t(childIndex) < entries.size() ? entries[std::size_t(childIndex)]
                                                                           : -1;
    }
    void AddBody(BodyRecord& r);
    void UpdateMass(BodyRecord& r);
    void ClearShapes(BodyRecord& r);
};

BulletWorld::Impl::Impl(const PairFilter& f) : filter(f) {
    dispatcher = std::make_unique<FilteringDispatcher>(&config, filter, bodies);
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
    world->setGravity(ToBt(gravity));
}

BulletWorld::Impl::~Impl() {
    // Objects leave the world before they are deleted, as it holds plain pointers to them, and
    // their shapes go last.
    for (StaticRecord& s : statics) {
        if (!s.object) continue;
        world->removeCollisionObject(s.object);
        delete s.object;
        delete s.shape;
    }
    for (BodyRecord& b : bodies) {
        if (!b.body) continue;
        world->removeRigidBody(b.body);
        delete b.body;
        ClearShapes(b);
    }
    // Members are destroyed in reverse order, which would take `ghostShape` before the world;
    // resetting it here ends the world while all it points to still exists.
    world.reset();
}

// Call this only while the body is out of the world. A surviving body still points at the deleted
// compound until AddBody gives it a new shape.
void BulletWorld::Impl::ClearShapes(BodyRecord& r) {
    for (btCollisionShape* s : r.shapes) delete s;
    r.shapes.clear();
    delete r.compound;
    r.compound = nullptr;
}

// Needs `settings`, `ghost` and the shapes to be up to date. A kinematic body gets mass 0, so that
// contacts and forces cannot push it.
void BulletWorld::Impl::UpdateMass(BodyRecord& r) {
    const BodySettings& s = r.settings;
    if (s.kinematic) {
        r.body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        double mass = std::max(kMinMass, s.mass);
        btVector3 inertia(0, 0, 0);
        if (r.ghost) {
            ghostShape.calculateLocalInertia(mass, inertia);
        } else if (r.shapes.size() == 1) {
            // One child: its own inertia shifted to the body's origin beats the compound's box guess.
            r.shapes[0]->calculateLocalInertia(mass, inertia);
            // For mass 2 and a child 3 units from the origin, every axis gains 2 * 9 = 18.
            btVector3 offset = r.compound->getChildTransform(0).getOrigin();
            inertia += btVector3(1, 1, 1) * (mass * offset.length2());
        } else {
            r.compound->calculateLocalInertia(mass, inertia);
        }
        r.body->setMassProps(mass, inertia);
    }
    // setMassProps changes only the local inertia; this brings the world-space tensor in line with
    // the present rotation, which torque impulses use.
    r.body->updateInertiaTensor();
}

// Puts a body that is outside the world into it, with everything derived from its settings. Flags
// and shape are set before adding, because Bullet then picks the collision group from the flags
// and the bounds from the shape.
void BulletWorld::Impl::AddBody(BodyRecord& r) {
    const BodySettings& s = r.settings;
    int flags = r.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (s.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.body->setCollisionFlags(flags);
    r.body->setCollisionShape(r.ghost ? static_cast<btCollisionShape*>(&ghostShape) : r.compound);
    UpdateMass(r);
    // Bullet scales velocity by (1 - damping) to the power of the elapsed seconds, so this form
    // gives a decay of exp(-drag * t) whatever the step length. A drag of 1 becomes 0.632, leaving
    // 0.368 of the speed after one second.
    r.body->setDamping(std::clamp(1 - std::exp(-s.drag), 0.0, 1.0),
                       std::clamp(1 - std::exp(-s.angularDrag), 0.0, 1.0));
    btVector3 linear(s.freezePosition[0] ? 0 : 1, s.freezePosition[1] ? 0 : 1, s.freezePosition[2] ? 0 : 1);
    btVector3 angular(s.freezeRotation[0] ? 0 : 1, s.freezeRotation[1] ? 0 : 1, s.freezeRotation[2] ? 0 : 1);
    r.body->setLinearFactor(linear);
    r.body->setAngularFactor(angular);
    // Bullet hands the world's gravity to a body on adding it unless this flag is set, so the flag
    // has to be right beforehand.
    int bodyFlags = r.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!s.useGravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    r.body->setFlags(bodyFlags);
    // An empty mask lets the body fall and take forces without ever being paired with anything.
    if (r.ghost) {
        world->addRigidBody(r.body, btBroadphaseProxy::DefaultFilter, 0);
    } else {
        world->addRigidBody(r.body);
    }
    r.body->setGravity(s.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    // A kinematic body must never doze off, or its motion would stop being followed. Leaving that
    // state takes forceActivationState, since the plain setter ignores changes while deactivation
    // is disabled.
    if (s.kinematic) {
        r.body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        r.body->forceActivationState(ACTIVE_TAG);
        r.body->activate(true);
    }
}

BulletWorld::BulletWorld(const PairFilter& filter) : impl_(std::make_unique<Impl>(filter)) {}
BulletWorld::~BulletWorld() = default;

void BulletWorld::SetGravity(const DVec3& gravity) {
    impl_->gravity = gravity;
    impl_->world->setGravity(ToBt(gravity));
    // Bullet passes new gravity only to bodies that are awake, so each one is told here, and woken
    // to respond to it.
    for (BodyRecord& b : impl_->bodies) {
        if (!b.body) continue;
        if (b.settings.useGravity) b.body->setGravity(ToBt(gravity));
        b.body->activate(true);
    }
}

// `entry` must not be negative. A null shape, or one of kind None, empties the slot; for an entry
// beyond the table, null does nothing and does not grow it.
void BulletWorld::SetStatic(int entry, const WorldShape* shape) {
    auto& statics = impl_->statics;
    if (std::size_t(entry) >= statics.size()) {
        if (!shape) return;
        statics.resize(std::size_t(entry) + 1);
    }
    StaticRecord& r = statics[std::size_t(entry)];
    if (!shape || shape->kind == ShapeKind::None) {
        if (r.object) {
            impl_->world->removeCollisionObject(r.object);
            delete r.object;
            delete r.shape;
            r = StaticRecord{};
        }
        return;
    }
    // Placed about its own bounds' centre, so hull points stay small numbers.
    DVec3 frame = (shape->bounds.min + shape->bounds.max) * 0.5;
    SolidDesc desc;
    Describe(*shape, frame, DQuat(1, 0, 0, 0), desc);
    if (r.object && desc.SameAs(r.desc)) return;
    // The object is kept when only the placement differs, or when a box can be resized in place;
    // any other change of form discards both object and shape, and the branch below makes new
    // ones.
    if (r.object && !desc.SameForm(r.desc) && !ReshapeBox(r.shape, desc)) {
        impl_->world->removeCollisionObject(r.object);
        delete r.object;
        delete r.shape;
        r = StaticRecord{};
    }
    // The description is relative to the bounds' centre, so the centre is added back to get a
    // world pose.
    btTransform pose = MakeTransform(frame + desc.position, desc.rotation);
    if (!r.object) {
        r.shape = MakeShape(desc);
        r.object = new btCollisionObject();
        r.object->setCollisionShape(r.shape);
        r.object->setWorldTransform(pose);
        r.object->setUserIndex(entry);
        // The -1 marks the object as a static: Contacts passes it on as the body id.
        r.object->setUserIndex2(-1);
        r.object->setFriction(kFriction);
        r.object->setRollingFriction(kRollingFriction);
        r.object->setSpinningFriction(kSpinningFriction);
        // Statics are never paired with each other, nor with kinematic bodies, which Bullet also
        // puts in the static group.
        impl_->world->addCollisionObject(r.object, btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    } else {
        r.object->setWorldTransform(pose);
        impl_->world->updateSingleAabb(r.object);
        // Bodies resting on it must notice the change.
        r.object->activate(true);
    }
    r.desc = std::move(desc);
}

bool BulletWorld::HasStatic(int entry) const {
    return std::size_t(entry) < impl_->statics.size() && impl_->statics[std::size_t(entry)].object;
}

// The slot must be free, as the old pointer is overwritten without being deleted. The body starts
// as a ghost and touches nothing until SetBodyShapes gives it colliders.
void BulletWorld::CreateBody(int body, const BodySettings& settings, const DVec3& position,
                             const DQuat& rotation) {
    auto& bodies = impl_->bodies;
    if (std::size_t(body) >= bodies.size()) bodies.resize(std::size_t(body) + 1);
    BodyRecord& r = bodies[std::size_t(body)];
    r.settings = settings;
    // Must precede the construction of the body, which reads its starting pose from the motion
    // state.
    r.motion.pose = MakeTransform(position, rotation);
    r.ghost = true;
    // The mass of 1 is provisional; AddBody sets the real mass and inertia from the settings.
    btRigidBody::btRigidBodyConstructionInfo info(1, &r.motion, &impl_->ghostShape);
    info.m_friction = kFriction;
    info.m_rollingFriction = kRollingFriction;
    info.m_spinningFriction = kSpinningFriction;
    r.body = new btRigidBody(info);
    r.body->setUserIndex(-1);
    r.body->setUserIndex2(body);
    r.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    impl_->AddBody(r);
}

// Does nothing on a slot already emptied. The record itself stays, so other ids keep their meaning
// and the slot can be used again.
void BulletWorld::DestroyBody(int body) {
    BodyRecord& r = impl_->bodies[std::size_t(body)];
    if (!r.body) return;
    impl_->world->removeRigidBody(r.body);
    delete r.body;
    impl_->ClearShapes(r);
    r.body = nullptr;
    r.entries.clear();
    r.descs.clear();
}

// `entries` and `shapes` run in parallel, and the body must exist. The given pose only serves as
// the frame for the descriptions; the simulation's own pose is kept. Empty spans turn the body
// back into a ghost.
void BulletWorld::SetBodyShapes(int body, std::span<const int> entries,
                                std::span<const WorldShape* const> shapes, const DVec3& position,
                                const DQuat& rotation) {
    BodyRecord& r = impl_->bodies[std::size_t(body)];
    std::vector<SolidDesc>& descs = impl_->scratchDescs;
    descs.resize(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) Describe(*shapes[i], position, rotation, descs[i]);
    bool same =
        r.entries.size() == entries.size() && std::equal(entries.begin(), entries.end(), r.entries.begin());
    // At 1000 units from the origin this allows about 0.001, so rounding alone does not force a
    // rebuild.
    double slack = kFloatSlack * (1 + glm::length(position));
    // `same` guards the indexing: equal entry counts mean equal description counts, as both lists
    // are assigned and cleared together.
    for (std::size_t i = 0; same && i < descs.size(); ++i) same = descs[i].SameAs(r.descs[i], slack);
    if (same) return;

    btTransform pose = r.body->getWorldTransform();
    btVector3 linear = r.body->getLinearVelocity(), angular = r.body->getAngularVelocity();
    impl_->world->removeRigidBody(r.body);
    impl_->ClearShapes(r);
    r.entries.assign(entries.begin(), entries.end());
    r.descs.assign(descs.begin(), descs.end());
    r.ghost = r.entries.empty();
    if (!r.ghost) {
        r.compound = new btCompoundShape();
        for (const SolidDesc& d : r.descs) {
            btCollisionShape* s = MakeShape(d);
            r.shapes.push_back(s);
            r.compound->addChildShape(MakeTransform(d.position, d.rotation), s);
        }
    }
    impl_->AddBody(r);
    r.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between this pose and its target, so
    // it must match the current one.
    r.body->setInterpolationWorldTransform(pose);
    if (!r.settings.kinematic) {
        r.body->setLinearVelocity(linear);
        r.body->setAngularVelocity(angular);
    }
}

void BulletWorld::ForgetBodyEntry(int body, int entry) {
    BodyRecord& r = impl_->bodies[std::size_t(body)];
    // The slot is blanked, not erased, so that later children keep their indices. Filtering and
    // contacts then skip it, and the mismatch makes the next SetBodyShapes rebuild.
    std::replace(r.entries.begin(), r.entries.end(), entry, -1);
}

void BulletWorld::ApplySettings(int body, const BodySettings& settings) {
    BodyRecord& r = impl_->bodies[std::size_t(body)];
    btTransform pose = r.body->getWorldTransform();
    btVector3 linear = r.body->getLinearVelocity(), angular = r.body->getAngularVelocity();
    // The body is taken out and added again because Bullet chooses collision groups and gravity on
    // adding.
    impl_->world->removeRigidBody(r.body);
    r.settings = settings;
    impl_->AddBody(r);
    r.body->setWorldTransform(pose);
    r.body->setInterpolationWorldTransform(pose);
    if (settings.kinematic) {
        r.body->setLinearVelocity(btVector3(0, 0, 0));
        r.body->setAngularVelocity(btVector3(0, 0, 0));
        // Without this the next step would carry the body to whatever pose the motion state last
        // held.
        r.motion.pose = pose;
    } else {
        r.body->setLinearVelocity(linear);
        r.body->setAngularVelocity(angular);
    }
}

void BulletWorld::Teleport(int body, const DVec3& position, const DQuat& rotation) {
    BodyRecord& r = impl_->bodies[std::size_t(body)];
    btTransform t = MakeTransform(position, rotation);
    r.motion.pose = t;
    r.body->setCenterOfMassTransform(t);
    // For a kinematic body the call above leaves the old pose here, and the next step would read
    // the jump as a huge velocity; overwriting it makes the teleport motionless.
    r.body->setInterpolationWorldTransform(t);
    if (!r.settings.kinematic) r.body->activate(true);
}

// Only stores the target. The next Step moves the body there and works out the velocity that
// pushes what it touches.
void BulletWorld::SetKinematicTarget(int body, const DVec3& position, const DQuat& rotation) {
    impl_->bodies[std::size_t(body)].motion.pose = MakeTransform(position, rotation);
}

void BulletWorld::Pose(int body, DVec3& position, DQuat& rotation) const {
    const btTransform& t = impl_->bodies[std::size_t(body)].body->getWorldTransform();
    position = FromBt(t.getOrigin());
    rotation = glm::normalize(FromBt(t.getRotation()));
}

bool BulletWorld::Moves(int body) const {
    const BodyRecord& r = impl_->bodies[std::size_t(body)];
    return !r.settings.kinematic && r.body->isActive();
}

bool BulletWorld::HasSolids(int body) const {
    const BodyRecord& r = impl_->bodies[std::size_t(body)];
    return r.body && !r.ghost;
}

DVec3 BulletWorld::Velocity(int body) const {
    return FromBt(impl_->bodies[std::size_t(body)].body->getLinearVelocity());
}

void BulletWorld::SetVelocity(int body, const DVec3& velocity) {
    btRigidBody* b = impl_->bodies[std::size_t(body)].body;
    if (b->isKinematicObject()) return;
    // The factor is 0 on frozen axes, which Bullet's setter does not apply by itself.
    b->setLinearVelocity(ToBt(velocity) * b->getLinearFactor());
    b->activate(true);
}

DVec3 BulletWorld::AngularVelocity(int body) const {
    return FromBt(impl_->bodies[std::size_t(body)].body->getAngularVelocity());
}

void BulletWorld::SetAngularVelocity(int body, const DVec3& velocity) {
    btRigidBody* b = impl_->bodies[std::size_t(body)].body;
    if (b->isKinematicObject()) return;
    b->setAngularVelocity(ToBt(velocity) * b->getAngularFactor());
    b->activate(true);
}

void BulletWorld::AddForce(int body, const DVec3& force, PushMode mode) {
    btRigidBody* b = impl_->bodies[std::size_t(body)].body;
    if (b->isKinematicObject()) return;
    // Taken back from the inverse, so it is the clamped mass in use. With mass 2, an Acceleration
    // of 3 becomes a force of 6, and a VelocityChange of 3 an impulse of 6 that adds 3 to the
    // velocity. Forces wait for the next step; impulses act at once.
    btScalar mass = b->getInvMass() > 0 ? 1 / b->getInvMass() : 0;
    switch (mode) {
        case PushMode::Force:
            b->applyCentralForce(ToBt(force));
            break;
        case PushMode::Acceleration:
            b->applyCentralForce(ToBt(force) * mass);
            break;
        case PushMode::Impulse:
            b->applyCentralImpulse(ToBt(force));
            break;
        case PushMode::VelocityChange:
            b->applyCentralImpulse(ToBt(force) * mass);
            break;
    }
    b->activate(true);
}

void BulletWorld::AddTorque(int body, const DVec3& torque, PushMode mode) {
    btRigidBody* b = impl_->bodies[std::size_t(body)].body;
    if (b->isKinematicObject()) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case PushMode::Force:
            b->applyTorque(t);
            break;
        case PushMode::Acceleration: {
            // The world inertia from the local diagonal; frozen or massless axes take no torque.
            btVector3 inv = b->getInvInertiaDiagLocal();
            btVector3 diag(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                           inv.z() > 0 ? 1 / inv.z() : 0);
            btMatrix3x3 basis = b->getWorldTransform().getBasis();
            // Turns the request into the body's axes, scales it by the inertia there and turns it
            // back. An inverse inertia of 0.5 is an inertia of 2, so 3 about that axis takes a
            // torque of 6.
            b->applyTorque(basis * (diag * (basis.transpose() * t)));
            break;
        }
        case PushMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case PushMode::VelocityChange:
            // The change is already a velocity, so inertia plays no part.
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

void BulletWorld::Sleep(int body) {
    btRigidBody* b = impl_->bodies[std::size_t(body)].body;
    if (b->isKinematicObject()) return;
    // Cleared so that the body does not resume its old motion when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void BulletWorld::WakeUp(int body) {
    impl_->bodies[std::size_t(body)].body->activate(true);
}

bool BulletWorld::IsSleeping(int body) const {
    return impl_->bodies[std::size_t(body)].body->getActivationState() == ISLAND_SLEEPING;
}

void BulletWorld::Step(double seconds) {
    // Zero substeps makes Bullet take one step of exactly `seconds`, with no time carried over or
    // poses interpolated, so the caller sets the step length.
    impl_->world->stepSimulation(seconds, 0);
}

void BulletWorld::Contacts(double maxSeparation, std::vector<SolidContact>& out) const {
    out.clear();
    const btCollisionDispatcher& dispatcher = *impl_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // Distance is negative when the solids overlap, and Bullet also keeps points with a
            // small gap. With a limit of 0.01, points at -0.002 and 0.01 stay and one at 0.02 is
            // dropped.
            if (p.getDistance() > maxSeparation) continue;
            SolidContact c;
            c.entryA = impl_->EntryOf(a, p.m_index0);
            c.entryB = impl_->EntryOf(b, p.m_index1);
            if (c.entryA < 0 || c.entryB < 0) continue;
            c.bodyA = a->getUserIndex2();
            c.bodyB = b->getUserIndex2();
            c.pointA = FromBt(p.getPositionWorldOnA());
            c.pointB = FromBt(p.getPositionWorldOnB());
            c.normalOnB = FromBt(p.m_normalWorldOnB);
            c.distance = p.getDistance();
            out.push_back(c);
        }
    }
}

// Drops the cached collision data of every pair, and with it the contact points and their stored
// impulses, while the pairs themselves remain. Contacts finds nothing until the next Step works
// them out afresh.
void BulletWorld::ResetPairs() {
    btOverlappingPairCache* cache = impl_->broadphase.getOverlappingPairCache();
    btCollisionObjectArray& objects = impl_->world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        if (btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle())
            cache->cleanProxyFromPairs(proxy, impl_->dispatcher.get());
    }
}

}  // namespace sl::detail
