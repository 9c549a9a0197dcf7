/*
 * Keeps the records of all colliders and bodies that are on, and runs the fixed step. Changes only
 * mark entries, and Flush or a single query later rebuilds the shape, tree leaf, body attachment
 * and brief through Refresh. Entries and bodies live in reusable slots whose index the component
 * holds, so an index is valid only while its component is on. FixedSimulate flushes, steps the
 * simulation, writes the poses back, flushes again and then finds and delivers contacts.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component_census.h"
#include "platform/scene/scene_object.h"

namespace sl {
namespace {

detail::BodySettings SettingsOf(const Rigidbody& rb) {
    detail::BodySettings s;
    s.mass = rb.Mass();
    s.drag = rb.Drag();
    s.angularDrag = rb.AngularDrag();
    s.useGravity = rb.UseGravity();
    s.kinematic = rb.IsKinematic();
    RigidbodyConstraints c = rb.Constraints();
    s.freezePosition[0] = HasAll(c, RigidbodyConstraints::FreezePositionX);
    s.freezePosition[1] = HasAll(c, RigidbodyConstraints::FreezePositionY);
    s.freezePosition[2] = HasAll(c, RigidbodyConstraints::FreezePositionZ);
    s.freezeRotation[0] = HasAll(c, RigidbodyConstraints::FreezeRotationX);
    s.freezeRotation[1] = HasAll(c, RigidbodyConstraints::FreezeRotationY);
    s.freezeRotation[2] = HasAll(c, RigidbodyConstraints::FreezeRotationZ);
    return s;
}

// Hands out the slot freed last, or grows the list: with three items and slot 1 free it returns 1,
// with none free it returns 3. A reused slot is not cleared here, so callers reset it, and growth
// invalidates references to other items.
template <class T>
int TakeSlot(std::vector<T>& items, std::vector<int>& free) {
    if (!free.empty()) {
        int i = free.back();
        free.pop_back();
        return i;
    }
    items.emplace_back();
    return int(items.size() - 1);
}

}  // namespace

PhysicsWorld::State::State() : simulation(*this) {}

// Colliders

void PhysicsWorld::State::AddCollider(Collider& c) {
    int index = TakeSlot(entries, freeEntries);
    Entry& e = entries[std::size_t(index)];
    e = Entry{};
    // The serial outlives a switch off and on, so a returning collider takes its old place in the
    // order; 0 means none given yet.
    if (c.serial_ == 0) c.serial_ = nextSerial++;
    e.collider = &c;
    e.object = &c.Object();
    e.ref = Ref<Collider>(&c);
    e.serial = c.serial_;
    c.entry_ = index;
    c.GetTransform().AddWatcher(&c.watch_);
    // Must be known before Refresh, which reads the mesh version by it. Mesh entries are also
    // listed apart because Flush has to compare their versions to notice edits.
    e.mesh = dynamic_cast<MeshCollider*>(&c) != nullptr;
    if (e.mesh) meshEntries.push_back(index);
    Refresh(index);
}

void PhysicsWorld::State::RemoveCollider(Collider& c) {
    int index = c.entry_;
    Entry& e = entries[std::size_t(index)];
    c.GetTransform().RemoveWatcher(&c.watch_);
    if (e.leaf != detail::AabbTree::kNone) tree.Remove(e.leaf);
    // Detaching needs the entry's body, and dropping pairs its serial, so both come before the
    // entry is cleared.
    Attach(index, -1);
    simulation.SetStatic(index, nullptr);
    e.unsynced = false;
    DropPairs(e.serial);
    std::erase(meshEntries, index);
    // An empty collider pointer marks the slot as free. Its index may still stand in the dirty
    // list, which is why Flush checks the pointer.
    e = Entry{};
    freeEntries.push_back(index);
    c.world_ = nullptr;
    c.entry_ = -1;
}

void PhysicsWorld::State::MarkDirty(int entry) {
    Entry& e = entries[std::size_t(entry)];
    // The flag keeps an entry from being listed again while it waits.
    if (e.dirty) return;
    e.dirty = true;
    if (std::size_t(entry) < briefs.size()) briefs[std::size_t(entry)].stale = true;
    dirty.push_back(entry);
}

void PhysicsWorld::State::MarkMoved(int entry) {
    // Set before MarkDirty, which returns early for an entry that is already dirty and would lose
    // the move.
    entries[std::size_t(entry)].moved = true;
    MarkDirty(entry);
}

void PhysicsWorld::State::Refresh(int index) {
    Entry& e = entries[std::size_t(index)];
    Collider& c = *e.collider;
    c.BuildShape(detail::ToD(c.GetTransform().LocalToWorld()), e.shape);
    e.bounds = e.shape.bounds;
    e.trigger = c.IsTrigger();
    if (e.mesh) e.meshVersion = static_cast<MeshCollider&>(c).ShapeVersion();
    // Only a shape with a kind and nonempty bounds has a leaf in the tree. The branches below
    // insert, move or remove the leaf to keep that so.
    bool hittable = e.shape.kind != detail::ShapeKind::None && !e.shape.bounds.IsEmpty();
    if (hittable && e.leaf == detail::AabbTree::kNone) {
        e.leaf = tree.Insert(e.shape.bounds, index, LayerBit(e.object ? e.object->Layer() : -1));
    } else if (hittable) {
        tree.Update(e.leaf, e.shape.bounds);
    } else if (e.leaf != detail::AabbTree::kNone) {
        tree.Remove(e.leaf);
        e.leaf = detail::AabbTree::kNone;
    }
    // The index may stay in the dirty list when a query refreshed the entry; Flush then skips it
    // by this flag.
    e.dirty = false;
    if (!e.unsynced) {
        e.unsynced = true;
        unsynced.push_back(index);
    }
    if (e.moved) {
        e.moved = false;
        // Only a move can change the carrying body here. Bodies switched on or off are handled
        // through attachmentsChanged.
        int body = FindBody(c);
        if (body != e.body) Attach(index, body);
    }
    SyncBrief(index);
}

void PhysicsWorld::State::SyncBrief(int index) {
    if (briefs.size() < entries.size()) briefs.resize(entries.size());
    const Entry& e = entries[std::size_t(index)];
    Brief& b = briefs[std::size_t(index)];
    b.bounds = e.bounds;
    b.body = e.body;
    b.layer = e.object ? e.object->Layer() : -1;
    b.serial = e.serial;
    b.trigger = e.trigger;
    // A mesh always counts as stale, since its vertices can change without a mark; BoundsOf then
    // goes through ShapeOf, which compares versions.
    b.stale = e.dirty || e.mesh;
}

void PhysicsWorld::State::Flush() {
    // Bodies came or went since the last flush, so every live collider looks up its body again,
    // moved or not.
    if (attachmentsChanged) {
        attachmentsChanged = false;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!entries[i].collider) continue;
            int body = FindBody(*entries[i].collider);
            if (body != entries[i].body) Attach(int(i), body);
        }
    }
    for (int index : meshEntries) {
        auto* mesh = static_cast<MeshCollider*>(entries[std::size_t(index)].collider);
        if (mesh->ShapeVersion() != entries[std::size_t(index)].meshVersion) MarkDirty(index);
    }
    // Walks the dirty list itself, so nothing Refresh calls may mark an entry dirty: growing the
    // list would break the loop.
    for (int index : dirty) {
        if (entries[std::size_t(index)].collider && entries[std::size_t(index)].dirty) Refresh(index);
    }
    dirty.clear();
    tree.MaybeRebuild();
    SyncLayers();
}

void PhysicsWorld::State::SyncLayers() {
    if (layersAsOf == LayersChanged()) return;
    layersAsOf = LayersChanged();
    for (std::size_t i = 0; i < entries.size() && i < briefs.size(); ++i) {
        briefs[i].layer = entries[i].object ? entries[i].object->Layer() : -1;
        if (entries[i].leaf != detail::AabbTree::kNone)
            tree.SetLayers(entries[i].leaf, LayerBit(briefs[i].layer));
    }
}

const detail::WorldShape& PhysicsWorld::State::ShapeOf(const Collider& c) {
    Entry& e = entries[std::size_t(c.entry_)];
    // Brings just this entry up to date, so one query does not pay for all the others. The
    // collider must be registered.
    if (e.dirty || (e.mesh && static_cast<const MeshCollider&>(c).ShapeVersion() != e.meshVersion))
        Refresh(c.entry_);
    return e.shape;
}

const detail::DAabb& PhysicsWorld::State::BoundsOf(const Collider& c) {
    const Brief& b = briefs[std::size_t(c.entry_)];
    return b.stale ? ShapeOf(c).bounds : b.bounds;
}

int PhysicsWorld::State::FindBody(const Collider& c) const {
    if (freeBodies.size() == bodies.size()) return -1;  // no body is on
    // Starts at the collider's own object and climbs, so the nearest body wins. A Rigidbody that
    // is off has no slot and is passed over in favour of one higher up.
    for (const SceneObject* o = &c.Object(); o; o = o->Parent()) {
        const auto* rb = o->GetComponent<Rigidbody>();
        if (rb && rb->body_ >= 0) return rb->body_;
    }
    return -1;
}

// Moves an entry from its old body to the new one, or to none with -1. Both bodies are flagged to
// have their shapes rebuilt, and the entry is queued for the next sync.
void PhysicsWorld::State::Attach(int index, int body) {
    Entry& e = entries[std::size_t(index)];
    if (e.body >= 0) {
        Body& old = bodies[std::size_t(e.body)];
        std::erase(old.entries, index);
        old.shapesChanged = true;
        simulation.ForgetBodyEntry(e.body, index);
    }
    e.body = body;
    SyncBrief(index);
    if (body >= 0) {
        // An entry carried by a body must not also stand in the simulation as a static shape.
        simulation.SetStatic(index, nullptr);
        Body& b = bodies[std::size_t(body)];
        // Keeps the list sorted by serial: among 2, 5 and 9, a collider with serial 7 goes in
        // before 9.
        auto at = std::find_if(b.entries.begin(), b.entries.end(),
                               [&](int other) { return entries[std::size_t(other)].serial > e.serial; });
        b.entries.insert(at, index);
        b.shapesChanged = true;
    }
    if (!e.unsynced) {
        e.unsynced = true;
        unsynced.push_back(index);
    }
}

void PhysicsWorld::State::DropPairs(std::uint32_t serial) {
    auto involves = [serial](const Pair& p) { return p.a == serial || p.b == serial; };
    std::erase_if(triggersBefore, involves);
    std::erase_if(touchingBefore, involves);
}

// Bodies

void PhysicsWorld::State::AddBody(Rigidbody& rb) {
    int index = TakeSlot(bodies, freeBodies);
    Body& b = bodies[std::size_t(index)];
    b = Body{};
    b.body = &rb;
    rb.body_ = index;
    Transform& t = rb.GetTransform();
    t.AddWatcher(&rb.watch_);
    simulation.CreateBody(index, SettingsOf(rb), detail::ToD(t.Position()), glm::dquat(t.Rotation()));
    // The component keeps its velocities while off, so a body switched on again resumes with them.
    simulation.SetVelocity(index, detail::ToD(rb.velocity_));
    simulation.SetAngularVelocity(index, detail::ToD(rb.angularVelocity_));
    // Colliders already registered below this object may now belong to it; the next Flush finds
    // out.
    attachmentsChanged = true;
}

void PhysicsWorld::State::RemoveBody(Rigidbody& rb) {
    int index = rb.body_;
    Body& b = bodies[std::size_t(index)];
    rb.GetTransform().RemoveWatcher(&rb.watch_);
    // Must be read before DestroyBody, as the simulation holds the current velocities.
    rb.velocity_ = detail::ToF(simulation.Velocity(index));
    rb.angularVelocity_ = detail::ToF(simulation.AngularVelocity(index));
    for (int entry : b.entries) {
        // Cleared by hand because Attach would erase from b.entries while this loop walks it. The
        // next Flush may attach these colliders to a body higher up.
        entries[std::size_t(entry)].body = -1;
        SyncBrief(entry);
        if (!entries[std::size_t(entry)].unsynced) {
            entries[std::size_t(entry)].unsynced = true;
            unsynced.push_back(entry);
        }
    }
    simulation.DestroyBody(index);
    b = Body{};
    freeBodies.push_back(index);
    rb.world_ = nullptr;
    rb.body_ = -1;
    attachmentsChanged = true;
}

void PhysicsWorld::State::BodySettingsChanged(Rigidbody& rb) {
    simulation.ApplySettings(rb.body_, SettingsOf(rb));
}

void PhysicsWorld::State::BodyTransformChanged(Rigidbody& rb) {
    Body& b = bodies[std::size_t(rb.body_)];
    // The step's own pose writes also reach this notice. Only a change from elsewhere counts as a
    // teleport.
    if (!b.writingBack) b.teleport = true;
}

// The world

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<State>()) {
    // Colliders and bodies switched on before the world existed join it now.
    if (!Engine::Exists()) return;
    // Bodies join before colliders, so a collider's first Refresh can already find the body that
    // carries it.
    for (SceneObject* o : Engine::Current().AllObjects(false)) {
        for (Rigidbody* rb : o->GetComponents<Rigidbody>()) {
            if (rb->IsActiveAndEnabled() && !rb->world_) {
                rb->world_ = this;
                state_->AddBody(*rb);
            }
        }
    }
    for (SceneObject* o : Engine::Current().AllObjects(false)) {
        for (Collider* c : o->GetComponents<Collider>()) {
            if (c->IsActiveAndEnabled() && !c->world_) {
                c->world_ = this;
                state_->AddCollider(*c);
            }
        }
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world, so each is unhooked from its transform and loses its
    // pointer and slot.
    for (auto& e : state_->entries) {
        if (!e.collider) continue;
        e.collider->GetTransform().RemoveWatcher(&e.collider->watch_);
        e.collider->world_ = nullptr;
        e.collider->entry_ = -1;
    }
    for (auto& b : state_->bodies) {
        if (!b.body) continue;
        b.body->GetTransform().RemoveWatcher(&b.body->watch_);
        b.body->world_ = nullptr;
        b.body->body_ = -1;
    }
}

Vec3 PhysicsWorld::Gravity() const {
    return detail::ToF(state_->gravity);
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    state_->gravity = detail::ToD(gravity);
    // The state keeps a copy in double precision for Gravity(), and the simulation gets its own;
    // both must change together.
    state_->simulation.SetGravity(state_->gravity);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    Engine::Current().Layers().SetCollide(layerA, layerB, !ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerB < 0 || layerA >= LayerTable::kCount || layerB >= LayerTable::kCount)
        return false;
    return !Engine::Current().Layers().Collide(layerA, layerB);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    a.SetIgnores(b, ignore);
    b.SetIgnores(a, ignore);
    // Tells the simulation side that pair rules changed, which writing to the colliders alone
    // would not.
    state_->filtersChanged = true;
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return a.Ignores(b);
}

void PhysicsWorld::FixedSimulate() {
    State& s = *state_;
    // The simulation must see current shapes and attachments, so stale entries are refreshed
    // before the sync.
    s.Flush();
    s.SyncSimulation();
    s.simulation.Step(Clock::kFixedDeltaTime);
    s.WriteBack();
    // Writing poses back moves transforms and so makes their colliders stale; without this second
    // flush the trigger search would use bounds from before the step.
    s.Flush();
    s.FindTriggers();
    s.FindCollisions();
    s.Deliver();
}

void PhysicsWorld::Forget(const EngineObject& object) {
    // The world check skips objects that are off or belong to another world, so nothing is removed
    // twice. The const is cast away because removal resets the component's own fields.
    if (const auto* c = dynamic_cast<const Collider*>(&object); c && c->world_ == this) {
        state_->RemoveCollider(const_cast<Collider&>(*c));
    } else if (const auto* rb = dynamic_cast<const Rigidbody*>(&object); rb && rb->world_ == this) {
        state_->RemoveBody(const_cast<Rigidbody&>(*rb));
    }
}

}  // namespace sl
