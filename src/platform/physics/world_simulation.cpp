#include "platform/physics/collider.h"
#include "platform/physics/physics_world_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace sl {
namespace {

/// The contact matrix as rows of bits, to notice when content or code changes it.
std::array<std::uint32_t, 32> ContactRows(const LayerTable& layers) {
    std::array<std::uint32_t, 32> rows{};
    for (int a = 0; a < LayerTable::kCount; ++a) {
        for (int b = 0; b < LayerTable::kCount; ++b) {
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
    if (filtersChanged) {
        filtersChanged = false;
        simulation.ResetPairs();
    }
}

void PhysicsWorld::State::SyncSimulation() {
    SyncFilters();
    for (int index : unsynced) {
        Entry& e = entries[std::size_t(index)];
        if (!e.collider || !e.unsynced) continue;
        e.unsynced = false;
        if (e.body >= 0) {
            bodies[std::size_t(e.body)].shapesChanged = true;
            simulation.SetStatic(index, nullptr);
        } else {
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
}

void PhysicsWorld::State::WriteBack() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Body& b = bodies[i];
        if (!b.body) continue;
        int index = int(i);
        bool moved = simulation.Moves(index) || b.hasMove;
        b.hasMove = false;
        if (!moved) continue;
        DVec3 position;
        glm::dquat rotation;
        simulation.Pose(index, position, rotation);
        Transform& t = b.body->GetTransform();
        b.writingBack = true;
        t.SetPositionAndRotation(detail::ToF(position), Quat(rotation));
        // Read back at once: a stale transform tells its watchers nothing of the next write.
        (void)t.LocalToWorld();
        b.writingBack = false;
    }
}

}  // namespace sl
