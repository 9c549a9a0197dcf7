/*
 * Keeps the physics simulation in step with colliders and transforms. SyncSimulation comes before
 * a step: it refreshes the filters, passes on changed colliders, then each body's moves and
 * shapes, and lastly picks the static colliders near enough to matter. WriteBack comes after it
 * and puts the simulated poses into the transforms. A kinematic body's hasMove flag stays set from
 * the first to the second, which clears it.
 */
#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace sl {
namespace {

/// How far beyond a body's bounds and its motion over a step static colliders are handed to the
/// simulation: well above its own contact margins.
constexpr double kStaticReach = 1;
/// The motion over a step is reckoned from the speed before it, with this much to spare.
constexpr double kSpeedSpare = 3;

/// The contact matrix as rows of bits, to notice when content or code changes it.
std::array<std::uint32_t, 32> ContactRows(const LayerTable& layers) {
    std::array<std::uint32_t, 32> rows{};
    for (int a = 0; a < LayerTable::kCount; ++a) {
        for (int b = 0; b < LayerTable::kCount; ++b) {
            // Row a holds bit b when the two layers collide: if 3 and 5 do, rows[3] gets 1 << 5 =
            // 32. There may be no more than 32 layers, the size of both the array and a row.
            if (layers.Collide(a, b)) rows[std::size_t(a)] |= 1u << b;
        }
    }
    return rows;
}

}  // namespace

void PhysicsWorld::State::SyncFilters() {
    if (Engine::Exists()) {
        auto rows = ContactRows(Engine::Current().Layers());
        if (rows != layerRows) {
            layerRows = rows;
            filtersChanged = true;
        }
    }
    // Also reached without an engine, so a change flagged elsewhere still resets the pairs, once
    // for however many changes came before.
    if (filtersChanged) {
        filtersChanged = false;
        simulation.ResetPairs();
    }
}

void PhysicsWorld::State::SyncSimulation() {
    SyncFilters();
    for (int index : unsynced) {
        Entry& e = entries[std::size_t(index)];
        // Skips entries whose collider is gone, and repeats in the list, whose flag the first
        // visit cleared.
        if (!e.collider || !e.unsynced) continue;
        e.unsynced = false;
        // A body's colliders go in with its shapes below, so a static copy is dropped. A loose
        // collider is only refreshed if already in; SyncStatics adds it when a body comes near.
        if (e.body >= 0) {
            bodies[std::size_t(e.body)].shapesChanged = true;
            simulation.SetStatic(index, nullptr);
        } else if (simulation.HasStatic(index)) {
            simulation.SetStatic(index, e.collider->IsTrigger() ? nullptr : &e.shape);
        }
    }
    unsynced.clear();

    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Body& b = bodies[i];
        if (!b.body) continue;
        int index = int(i);
        Transform& t = b.body->GetTransform();
        if (b.teleport) {
            b.teleport = false;
            simulation.Teleport(index, detail::ToD(t.Position()), glm::dquat(t.Rotation()));
        }
        if (b.hasMove) {
            // A kinematic body keeps hasMove: SyncStatics widens its region by the move and
            // WriteBack then reads its pose. Any other body jumps there now.
            if (b.body->IsKinematic()) {
                simulation.SetKinematicTarget(index, b.movePosition, b.moveRotation);
            } else {
                b.hasMove = false;
                simulation.Teleport(index, b.movePosition, b.moveRotation);
            }
        }
        if (b.shapesChanged) {
            b.shapesChanged = false;
            solidEntries.clear();
            solidShapes.clear();
            for (int entry : b.entries) {
                const Entry& e = entries[std::size_t(entry)];
                if (e.collider->IsTrigger() || e.shape.kind == detail::ShapeKind::None) continue;
                solidEntries.push_back(entry);
                solidShapes.push_back(&e.shape);
            }
            // Shapes come from the transforms, so they are placed against the transform's pose.
            simulation.SetBodyShapes(index, solidEntries, solidShapes, detail::ToD(t.Position()),
                                     glm::dquat(t.Rotation()));
        }
        b.velocityBefore = simulation.Velocity(index);
    }
    SyncStatics();
}

void PhysicsWorld::State::SyncStatics() {
    // A fresh number per call marks entries as reached or kept, so the marks of earlier calls need
    // no clearing.
    const std::uint64_t sync = ++syncCount;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Body& b = bodies[i];
        if (!b.body || !simulation.HasSolids(int(i))) continue;
        detail::DAabb region;
        for (int entry : b.entries) {
            const Entry& e = entries[std::size_t(entry)];
            if (e.collider->IsTrigger() || e.shape.kind == detail::ShapeKind::None) continue;
            if (!e.shape.bounds.IsEmpty()) {
                region.Add(e.shape.bounds.min);
                region.Add(e.shape.bounds.max);
            }
        }
        if (region.IsEmpty()) continue;
        // At speed 10 along x and a step of 0.02, say, the reach on x is 10 * 3 * 0.02 + 1 = 1.6
        // to each side; an axis without motion still gets 1.
        DVec3 travel = glm::abs(b.velocityBefore) * (kSpeedSpare * Clock::kFixedDeltaTime) + kStaticReach;
        if (b.hasMove) travel += glm::abs(b.movePosition - detail::ToD(b.body->GetTransform().Position()));
        region.min -= travel;
        region.max += travel;
        tree.QueryBox(region, stack, [&](int j) {
            Entry& o = entries[std::size_t(j)];
            if (o.reachedSync == sync || o.body >= 0 || o.collider->IsTrigger() ||
                o.shape.kind == detail::ShapeKind::None || !o.shape.bounds.Overlaps(region))
                return;
            // One the body's colliders may never touch stays out, as the pair filter would keep it.
            const bool allowed = std::any_of(b.entries.begin(), b.entries.end(), [&](int entry) {
                const Entry& e = entries[std::size_t(entry)];
                return !e.collider->IsTrigger() && AllowedPair(e, o);
            });
            // Left unstamped, so a later body that may touch it can still bring it in.
            if (!allowed) return;
            o.reachedSync = sync;
            if (!simulation.HasStatic(j)) {
                simulation.SetStatic(j, &o.shape);
                simulatedStatics.push_back(j);
            }
        });
    }
    // Closes up the list in place: from 4, 7, 9 with 7 out of reach, 9 moves to the second slot
    // and kept ends at 2. Statics removed earlier fall out too, and keptSync drops a repeated
    // index.
    std::size_t kept = 0;
    for (int index : simulatedStatics) {
        if (!simulation.HasStatic(index)) continue;
        Entry& e = entries[std::size_t(index)];
        if (e.collider && e.body < 0 && e.reachedSync == sync) {
            if (e.keptSync != sync) {
                e.keptSync = sync;
                simulatedStatics[kept++] = index;
            }
        } else {
            simulation.SetStatic(index, nullptr);
        }
    }
    simulatedStatics.resize(kept);
}

void PhysicsWorld::State::WriteBack() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Body& b = bodies[i];
        if (!b.body) continue;
        int index = int(i);
        // Worked out before the next line clears hasMove: a requested kinematic move counts even
        // if the simulation reports no motion.
        bool moved = simulation.Moves(index) || b.hasMove;
        b.hasMove = false;
        if (!moved) continue;
        DVec3 position;
        glm::dquat rotation;
        simulation.Pose(index, position, rotation);
        Transform& t = b.body->GetTransform();
        // Stays up across the read back as well, so whatever that sets off still sees the flag.
        b.writingBack = true;
        t.SetPositionAndRotation(detail::ToF(position), Quat(rotation));
        // Read back at once: a stale transform tells its watchers nothing of the next write.
        (void)t.LocalToWorld();
        b.writingBack = false;
    }
}

}  // namespace sl
