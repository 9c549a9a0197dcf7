#include <algorithm>
#include <utility>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world_state.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_contact.h"
#include "platform/scene/component_census.h"
#include "platform/scene/engine.h"
#include "platform/scene/errors.h"
#include "platform/scene/scene_object.h"

namespace sl {
namespace {

/// Solid points farther apart than this do not count as touching.
constexpr double kTouchingReach = 0.01;
/// How many found entries ahead the trigger search asks memory for.
constexpr std::size_t kPrefetchAhead = 8;

using State = PhysicsWorld::State;

/// Pairs in serial order, as one number: thousands are sorted each step, and a comparison
/// passed by pointer is not inlined.
struct PairOrder {
    static std::uint64_t Key(const State::Pair& p) { return std::uint64_t(p.a) << 32 | p.b; }
    bool operator()(const State::Pair& x, const State::Pair& y) const { return Key(x) < Key(y); }
};
constexpr PairOrder Before;

/// The contact matrix lets the layers touch; a layer out of range touches everything.
bool LayersMeet(const LayerTable& layers, int la, int lb) {
    return la < 0 || lb < 0 || la >= LayerTable::kCount || lb >= LayerTable::kCount || layers.Collide(la, lb);
}

/// The layers a collider on `layer` may meet, as the tree's bits.
std::uint32_t ReachOf(const LayerTable* layers, int layer) {
    if (!layers || layer < 0 || layer >= LayerTable::kCount) return detail::AabbTree::kAllLayers;
    std::uint32_t reach = 0;
    for (int other = 0; other < LayerTable::kCount; ++other) {
        if (layers->Collide(layer, other)) reach |= 1u << unsigned(other);
    }
    return reach;
}

}  // namespace

bool PhysicsWorld::State::TouchesEveryLayer(const Entry& a) const {
    if (!Engine::Exists()) return true;
    const int la = a.object->Layer();
    if (la < 0 || la >= LayerTable::kCount) return true;
    const LayerTable& layers = Engine::Current().Layers();
    for (int lb = 0; lb < LayerTable::kCount; ++lb) {
        if (!layers.Collide(la, lb)) return false;
    }
    return true;
}

bool PhysicsWorld::State::AllowedPair(const Entry& a, const Entry& b) const {
    if (!a.collider || !b.collider) return false;
    if (Engine::Exists() && !LayersMeet(Engine::Current().Layers(), a.object->Layer(), b.object->Layer()))
        return false;
    return !a.collider->Ignores(*b.collider);
}

bool PhysicsWorld::State::Allowed(int entryA, int entryB) const {
    if (entryA < 0 || entryB < 0 || std::size_t(entryA) >= entries.size() ||
        std::size_t(entryB) >= entries.size())
        return false;
    return AllowedPair(entries[std::size_t(entryA)], entries[std::size_t(entryB)]);
}

State::Pair PhysicsWorld::State::MakePair(int x, int y) const {
    const Entry& ex = entries[std::size_t(x)];
    const Entry& ey = entries[std::size_t(y)];
    if (ex.serial > ey.serial) return MakePair(y, x);
    Pair p;
    p.a = ex.serial;
    p.b = ey.serial;
    p.entryA = x;
    p.entryB = y;
    return p;
}

void PhysicsWorld::State::FindTriggers() {
    triggers.clear();
    SyncLayers();
    const LayerTable* layers = Engine::Exists() ? &Engine::Current().Layers() : nullptr;
    // A trigger pair needs a body on one side, so only entries with a body search the tree: a
    // trigger for everything, a solid collider for the triggers without a body. Searching from
    // every bodiless trigger would make thousands of long overlapping proxies meet each other.
    auto searchFrom = [&](int i) {
        const Entry& e = entries[std::size_t(i)];
        if (!e.collider || e.leaf == detail::AabbTree::kNone || e.body < 0) return;
        const bool trigger = e.trigger;
        // Where the contact matrix keeps nothing from this collider, the others' layers go unread.
        const bool everyLayer = TouchesEveryLayer(e);
        const int layer = briefs[std::size_t(i)].layer;
        auto visit = [&](int j) {
            if (j == i) return;
            // The brief rules out most of what the tree finds without a look at the entry.
            const Brief& brief = briefs[std::size_t(j)];
            if (e.body == brief.body || !e.bounds.Overlaps(brief.bounds)) return;
            const bool otherTrigger = brief.trigger;
            if (trigger) {
                // Two triggers with bodies meet once, from the older one.
                if (otherTrigger && brief.body >= 0 && brief.serial < e.serial) return;
            } else if (!otherTrigger || brief.body >= 0) {
                // A solid collider looks only for bodiless triggers; the rest find it themselves.
                return;
            }
            if (!everyLayer && layers && !LayersMeet(*layers, layer, brief.layer)) return;
            found.push_back(j);
        };
        // The tree passes over whole subtrees of layers this collider never meets (the proxies,
        // for the view volume).
        found.clear();
        tree.QueryBox(e.bounds, everyLayer ? detail::AabbTree::kAllLayers : ReachOf(layers, layer), stack,
                      visit);
        // The entries left lie apart in memory: they are asked for some way ahead, so that their
        // waits overlap rather than follow one another.
        for (std::size_t k = 0; k < found.size(); ++k) {
            if (k + kPrefetchAhead < found.size()) {
                // What is read of it lies on its first line.
                __builtin_prefetch(&entries[std::size_t(found[k + kPrefetchAhead])]);
            }
            const int j = found[k];
            const Entry& o = entries[std::size_t(j)];
            if (!o.collider || e.collider->Ignores(*o.collider)) continue;
            if (!detail::ShapesOverlap(e.shape, o.shape)) continue;
            triggers.push_back(MakePair(int(i), j));
        }
    };
    // The bodies' lists name those entries without a walk over thousands of proxies.
    for (const Body& b : bodies) {
        if (!b.body) continue;
        for (int i : b.entries) searchFrom(i);
    }
    std::sort(triggers.begin(), triggers.end(), Before);
}

void PhysicsWorld::State::FindCollisions() {
    simulation.Contacts(kTouchingReach, contacts);
    // Each point's A side is the older collider, so a pair's points sit together once sorted.
    std::erase_if(contacts, [&](const detail::SolidContact& c) {
        return !entries[std::size_t(c.entryA)].collider || !entries[std::size_t(c.entryB)].collider;
    });
    for (detail::SolidContact& c : contacts) {
        if (entries[std::size_t(c.entryA)].serial < entries[std::size_t(c.entryB)].serial) continue;
        std::swap(c.entryA, c.entryB);
        std::swap(c.pointA, c.pointB);
        std::swap(c.bodyA, c.bodyB);
        c.normalOnB = -c.normalOnB;
    }
    auto key = [&](const detail::SolidContact& c) {
        return std::pair(entries[std::size_t(c.entryA)].serial, entries[std::size_t(c.entryB)].serial);
    };
    std::stable_sort(contacts.begin(), contacts.end(),
                     [&](const auto& x, const auto& y) { return key(x) < key(y); });
    touching.clear();
    for (std::size_t i = 0; i < contacts.size();) {
        std::size_t end = i;
        while (end < contacts.size() && key(contacts[end]) == key(contacts[i])) ++end;
        Pair p = MakePair(contacts[i].entryA, contacts[i].entryB);
        p.firstContact = int(i);
        p.contactCount = int(end - i);
        touching.push_back(p);
        i = end;
    }
}

DVec3 PhysicsWorld::State::VelocityBefore(int entry) const {
    int body = entries[std::size_t(entry)].body;
    return body >= 0 ? bodies[std::size_t(body)].velocityBefore : DVec3(0);
}

int PhysicsWorld::State::MakeCollision(const Pair& p, bool sideA, bool withPoints) {
    if (collisionCount == collisions.size()) collisions.emplace_back();
    Collision& c = collisions[collisionCount];
    int self = sideA ? p.entryA : p.entryB;
    int other = sideA ? p.entryB : p.entryA;
    const Entry& o = entries[std::size_t(other)];
    c.collider = o.collider;
    c.rigidbody = o.body >= 0 ? bodies[std::size_t(o.body)].body : nullptr;
    c.transform = c.rigidbody ? &c.rigidbody->GetTransform() : &o.collider->GetTransform();
    c.relativeVelocity = detail::ToF(VelocityBefore(other) - VelocityBefore(self));
    c.contacts.clear();
    if (withPoints) {
        for (int i = p.firstContact; i < p.firstContact + p.contactCount; ++i) {
            const detail::SolidContact& sc = contacts[std::size_t(i)];
            ContactPoint cp;
            cp.point = detail::ToF((sc.pointA + sc.pointB) * 0.5);
            // normalOnB points from B towards A.
            cp.normal = detail::ToF(sideA ? sc.normalOnB : -sc.normalOnB);
            cp.separation = float(sc.distance);
            cp.thisCollider = entries[std::size_t(self)].collider;
            cp.otherCollider = o.collider;
            c.contacts.push_back(cp);
        }
    }
    return int(collisionCount++);
}

bool PhysicsWorld::State::Hears(const Component& c) {
    const TypeInfoBase* type = &c.Type();
    for (const auto& [known, hears] : hearingTypes) {
        if (known == type) return hears;
    }
    const bool hears = !dynamic_cast<const Collider*>(&c) && !dynamic_cast<const Rigidbody*>(&c);
    hearingTypes.emplace_back(type, hears);
    return hears;
}

std::vector<State::Hearer>& PhysicsWorld::State::HearersOf(SceneObject& object, std::vector<Hearer>& hearers,
                                                           std::uint64_t& asOf) {
    const std::uint64_t joined = ComponentsJoined();
    if (asOf == joined) return hearers;
    asOf = joined;
    hearers.clear();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (Hears(c)) hearers.push_back({&c});
    }
    return hearers;
}

void PhysicsWorld::State::AddCalls(const Pair& p, Notice notice) {
    bool solid = notice == Notice::CollisionEnter || notice == Notice::CollisionStay ||
                 notice == Notice::CollisionExit;
    // Notice order matches the flag order.
    const auto kind = Component::ContactKind(1u << unsigned(notice));
    const std::uint64_t joined = ComponentsJoined();
    // Pairs name live entries (a removed collider drops its pairs), so the serials tell it without
    // a look through the handles.
    auto live = [&](int entry, std::uint32_t serial) {
        return entry >= 0 && std::size_t(entry) < entries.size() && entries[std::size_t(entry)].collider &&
               entries[std::size_t(entry)].serial == serial;
    };
    if (!live(p.entryA, p.a) || !live(p.entryB, p.b)) return;
    for (bool sideA : {true, false}) {
        const Ref<Collider> other = entries[std::size_t(sideA ? p.entryB : p.entryA)].ref;
        int collision = solid ? MakeCollision(p, sideA, notice != Notice::CollisionExit) : -1;
        // Colliders hear nothing, so the collider itself is never among the hearers.
        auto addHearers = [&](std::vector<Hearer>& hearers) {
            bool heard = false;
            for (Hearer& hearer : hearers) {
                if (hearer.ignored & kind) continue;
                const Component* target = hearer.ref.Get();
                if (!target) continue;
                if (target->IgnoresContact(kind)) {
                    hearer.ignored |= kind;
                    continue;
                }
                calls.push_back({hearer.ref, other, notice, collision});
                heard = true;
            }
            return heard;
        };
        // What an object hears changes only when a component joins it: colliders hear nothing
        // and a component that ignores a notice goes on ignoring it.
        Entry& e = entries[std::size_t(sideA ? p.entryA : p.entryB)];
        if (e.quietAsOf != joined) {
            e.quietAsOf = joined;
            e.quietNotices = 0;
        }
        const auto bit = std::uint8_t(1u << unsigned(notice));
        if (!(e.quietNotices & bit) && !addHearers(HearersOf(*e.object, e.hearers, e.hearersAsOf)))
            e.quietNotices |= bit;
        if (e.body >= 0) {
            Body& b = bodies[std::size_t(e.body)];
            SceneObject& bodyObject = b.body->Object();
            if (&bodyObject != e.object) addHearers(HearersOf(bodyObject, b.hearers, b.hearersAsOf));
        }
    }
}

void PhysicsWorld::State::Compare(const std::vector<Pair>& before, const std::vector<Pair>& now, Notice enter,
                                  Notice stay, Notice exit) {
    // The pairs' entries lie apart in memory: those of the pairs some way ahead are asked for now,
    // and their hearer lists once the entries have come.
    auto askAhead = [&](std::size_t k, bool lists) {
        if (k >= now.size()) return;
        for (int entry : {now[k].entryA, now[k].entryB}) {
            if (entry < 0 || std::size_t(entry) >= entries.size()) continue;
            const Entry& e = entries[std::size_t(entry)];
            __builtin_prefetch(lists ? static_cast<const void*>(e.hearers.data()) : &e.quietAsOf);
        }
    };
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        askAhead(j + 2 * kPrefetchAhead, false);
        askAhead(j + kPrefetchAhead, true);
        if (j == now.size() || (i < before.size() && Before(before[i], now[j]))) {
            AddCalls(before[i++], exit);
        } else if (i == before.size() || Before(now[j], before[i])) {
            AddCalls(now[j++], enter);
        } else {
            AddCalls(now[j++], stay);
            ++i;
        }
    }
}

void PhysicsWorld::State::Deliver() {
    calls.clear();
    collisionCount = 0;
    Compare(triggersBefore, triggers, Notice::TriggerEnter, Notice::TriggerStay, Notice::TriggerExit);
    Compare(touchingBefore, touching, Notice::CollisionEnter, Notice::CollisionStay, Notice::CollisionExit);
    // From here, a collider switched off by a notice drops its pairs from the current lists.
    std::swap(triggersBefore, triggers);
    std::swap(touchingBefore, touching);

    for (std::size_t k = 0; k < calls.size(); ++k) {
        const Call& call = calls[k];
        // Thousands of hearers lie apart in memory: each is asked for some way ahead, and its
        // object, whose state is checked first, once the hearer has come.
        if (k + 2 * kPrefetchAhead < calls.size()) {
            if (const Component* ahead = calls[k + 2 * kPrefetchAhead].target.Get())
                __builtin_prefetch(ahead);
        }
        if (k + kPrefetchAhead < calls.size()) {
            if (const Component* ahead = calls[k + kPrefetchAhead].target.Get())
                __builtin_prefetch(&ahead->Object());
        }
        Component* target = call.target.Get();
        Collider* other = call.other.Get();
        if (!target || !other || target->IsDestroyPending() || !target->Object().ActiveInHierarchy())
            continue;
        // Solid notices always carry their collision.
        auto collision = [&]() -> const Collision& { return collisions[std::size_t(call.collision)]; };
        switch (call.notice) {
            case Notice::TriggerEnter:
                Guarded(target, "OnTriggerEnter", [&] { target->OnTriggerEnter(*other); });
                break;
            case Notice::TriggerStay:
                Guarded(target, "OnTriggerStay", [&] { target->OnTriggerStay(*other); });
                break;
            case Notice::TriggerExit:
                Guarded(target, "OnTriggerExit", [&] { target->OnTriggerExit(*other); });
                break;
            case Notice::CollisionEnter:
                Guarded(target, "OnCollisionEnter", [&] { target->OnCollisionEnter(collision()); });
                break;
            case Notice::CollisionStay:
                Guarded(target, "OnCollisionStay", [&] { target->OnCollisionStay(collision()); });
                break;
            case Notice::CollisionExit:
                Guarded(target, "OnCollisionExit", [&] { target->OnCollisionExit(collision()); });
                break;
        }
    }
}

}  // namespace sl
