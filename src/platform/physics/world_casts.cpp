/*
 * Answers ray and box casts along one shared path: check the arguments, flush pending changes, let
 * the tree pick entries near the path, test their shapes and turn the chosen candidates into
 * RaycastHit. Single casts keep the nearest hit and shorten the search as they go, while the All
 * casts gather their hits first and sort them afterwards. The candidate list and the tree's stack
 * belong to the world's State, so two casts on one world must not run at the same time.
 */
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_contact.h"
#include "platform/scene/scene_object.h"

namespace sl {
namespace {

/// A usable cast: a positive length and a direction that is not zero.
bool MakeRay(Vec3 origin, Vec3 direction, float maxDistance, detail::DRay& out) {
    // Written so that NaN is refused too. The direction is scaled to length 1 below, so distances
    // come out in world units: (0, 3, 4) becomes (0, 0.6, 0.8).
    if (!(maxDistance > 0)) return false;
    DVec3 d = detail::ToD(direction);
    double length = glm::length(d);
    if (!(length > 0) || !std::isfinite(length)) return false;
    out = detail::DRay(detail::ToD(origin), d / length);
    return true;
}

/// The entry's layer is in `mask`. The brief's layer is current after a flush, and lies nearer
/// in memory than the collider's object.
bool OnMask(const PhysicsWorld::State& s, int item, LayerMask mask) {
    return mask.Contains(s.briefs[std::size_t(item)].layer);
}

// Equal distances go to the lower serial, so the order does not depend on how the tree is walked.
bool Nearer(const PhysicsWorld::State::Candidate& a, const PhysicsWorld::State::Candidate& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.serial < b.serial;
}

}  // namespace

// Candidates are compared in double precision; only the chosen ones are rounded to float here. The
// transform is the body's when there is one, otherwise the collider's.
void PhysicsWorld::State::FillHit(const Candidate& c, RaycastHit& hit) const {
    const Entry& e = entries[std::size_t(c.entry)];
    hit.distance = float(c.distance);
    hit.point = detail::ToF(c.point);
    hit.normal = Vec3(glm::normalize(c.normal));
    hit.collider = e.collider;
    hit.rigidbody = e.body >= 0 ? bodies[std::size_t(e.body)].body : nullptr;
    hit.transform = hit.rigidbody ? &hit.rigidbody->GetTransform() : &e.collider->GetTransform();
}

int PhysicsWorld::State::SortedInto(std::span<RaycastHit> results) {
    std::size_t n = std::min(results.size(), candidates.size());
    // Only the n nearest are put in order. With 10 candidates and 3 slots, the 3 nearest are
    // written and 3 is returned, not 10.
    std::partial_sort(candidates.begin(), candidates.begin() + std::ptrdiff_t(n), candidates.end(), Nearer);
    for (std::size_t i = 0; i < n; ++i) FillHit(candidates[i], results[i]);
    return int(n);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask) {
    detail::DRay r;
    if (!MakeRay(ray.Origin(), ray.Direction(), maxDistance, r)) return false;
    State& s = *state_;
    s.Flush();
    bool found = false;
    State::Candidate best;
    // reach is a limit that the callback lowers: after a hit at 4, later shapes are tested no
    // further than 4. Nearer still settles hits at the same distance.
    s.tree.QueryRay(r, maxDistance, DVec3(0), mask.bits, s.rayStack, [&](int item, double& reach) {
        if (!OnMask(s, item, mask)) return;
        const State::Entry& e = s.entries[std::size_t(item)];
        detail::ShapeHit h;
        if (!detail::RaycastShape(e.shape, r, reach, h)) return;
        State::Candidate c{h.distance, e.serial, item, h.point, h.normal};
        if (!found || Nearer(c, best)) {
            best = c;
            found = true;
            reach = h.distance;
        }
    });
    if (found) s.FillHit(best, hit);
    return found;
}

int PhysicsWorld::RaycastAll(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             LayerMask mask) {
    detail::DRay r;
    if (results.empty() || !MakeRay(ray.Origin(), ray.Direction(), maxDistance, r)) return 0;
    State& s = *state_;
    s.Flush();
    s.candidates.clear();
    // reach is left as it is, because a hit behind another one counts too.
    s.tree.QueryRay(r, maxDistance, DVec3(0), mask.bits, s.rayStack, [&](int item, double& reach) {
        if (!OnMask(s, item, mask)) return;
        const State::Entry& e = s.entries[std::size_t(item)];
        detail::ShapeHit h;
        if (detail::RaycastShape(e.shape, r, reach, h))
            s.candidates.push_back({h.distance, e.serial, item, h.point, h.normal});
    });
    return s.SortedInto(results);
}

namespace {

/// The cast box as a world shape, and the half size of its world bounds.
void MakeCastBox(Vec3 center, Vec3 halfExtents, Quat orientation, detail::WorldShape& box, DVec3& reach) {
    glm::dmat4 world = glm::translate(glm::dmat4(1), detail::ToD(center)) *
                       glm::dmat4(glm::mat4_cast(glm::dquat(glm::normalize(orientation))));
    // The half extents are doubled into full sizes, and abs accepts negative ones. A cube with
    // half extents of 0.5 turned 45 degrees about z has a reach of about 0.707, 0.707, 0.5.
    detail::MakeBox(world, DVec3(0), detail::ToD(glm::abs(halfExtents)) * 2.0, box);
    reach = (box.bounds.max - box.bounds.min) * 0.5;
}

}  // namespace

bool PhysicsWorld::BoxCast(Vec3 center, Vec3 halfExtents, Vec3 direction, RaycastHit& hit, Quat orientation,
                           float maxDistance, LayerMask mask) {
    detail::DRay r;
    if (!MakeRay(center, direction, maxDistance, r)) return false;
    State& s = *state_;
    s.Flush();
    detail::WorldShape box;
    DVec3 reach;
    MakeCastBox(center, halfExtents, orientation, box, reach);
    bool found = false;
    State::Candidate best;
    // The tree follows the box's centre and gets the half size of its bounds as the path's
    // thickness. Those bounds can be larger than a turned box, so SweepBox has the last word on
    // each entry.
    s.tree.QueryRay(r, maxDistance, reach, mask.bits, s.rayStack, [&](int item, double& limit) {
        if (!OnMask(s, item, mask)) return;
        const State::Entry& e = s.entries[std::size_t(item)];
        detail::ShapeHit h;
        if (!detail::SweepBox(box, r.dir, limit, e.shape, h)) return;
        State::Candidate c{h.distance, e.serial, item, h.point, h.normal};
        if (!found || Nearer(c, best)) {
            best = c;
            found = true;
            limit = h.distance;
        }
    });
    if (found) s.FillHit(best, hit);
    return found;
}

int PhysicsWorld::BoxCastAll(Vec3 center, Vec3 halfExtents, Vec3 direction, std::span<RaycastHit> results,
                             Quat orientation, float maxDistance, LayerMask mask) {
    detail::DRay r;
    if (results.empty() || !MakeRay(center, direction, maxDistance, r)) return 0;
    State& s = *state_;
    s.Flush();
    detail::WorldShape box;
    DVec3 reach;
    MakeCastBox(center, halfExtents, orientation, box, reach);
    s.candidates.clear();
    s.tree.QueryRay(r, maxDistance, reach, mask.bits, s.rayStack, [&](int item, double& limit) {
        if (!OnMask(s, item, mask)) return;
        const State::Entry& e = s.entries[std::size_t(item)];
        detail::ShapeHit h;
        // A target that the box already overlaps at the start gives no hit and is absent from the
        // results.
        if (detail::SweepBox(box, r.dir, limit, e.shape, h))
            s.candidates.push_back({h.distance, e.serial, item, h.point, h.normal});
    });
    return s.SortedInto(results);
}

}  // namespace sl
