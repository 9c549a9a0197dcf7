#pragma once
/// The physics world's working state, shared by its topic files (casts, simulation, contacts).

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/aabb_tree.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_shape.h"
#include "platform/scene/ref.h"

namespace sl {

class Component;
class SceneObject;
class TypeInfoBase;

struct PhysicsWorld::State final : detail::PairFilter {
    /// A component that hears contacts, with the notices it is known to ignore: a component
    /// learns that it ignores one only once, and reading thousands of components a step just to
    /// find it ignoring them costs a memory wait each.
    struct Hearer {
        Ref<Component> ref;
        unsigned ignored = 0;  // `Component::ContactKind` bits
    };
    /// One collider that is on. A step reads thousands of entries: each starts on a cache line,
    /// and what the trigger search and the notices read of it lies on two.
    struct alignas(64) Entry {
        // The first line: what the trigger search and its pairs read.
        Collider* collider = nullptr;
        SceneObject* object = nullptr;  // the collider's, which never changes
        Ref<Collider> ref;
        std::uint32_t serial = 0;
        int body = -1;  // attached body, -1 for none
        /// Its kind and centre, which most overlap tests with a view volume need alone, end the
        /// first line.
        detail::WorldShape shape;
        // The line the notices read.
        /// Notices (bits by `Notice`) the object heard nothing of while `ComponentsJoined` was
        /// `quietAsOf`: thousands of proxies meet the view volume each step, and their objects'
        /// component lists lie far apart in memory.
        std::uint8_t quietNotices = 0;
        std::uint64_t quietAsOf = 0;
        /// The object's components that hear contacts, as of `hearersAsOf`: a pair that stays
        /// is told each step, and walking the component list again costs more than the notice.
        std::vector<Hearer> hearers;
        std::uint64_t hearersAsOf = 0;
        int leaf = detail::AabbTree::kNone;
        bool trigger = false;  // as of the last refresh
        detail::DAabb bounds;  // the shape's, as of the last refresh
        bool dirty = false;
        /// Placed anew (or never looked at) since its body was last looked up: reshaping alone
        /// cannot change which body carries it.
        bool moved = true;
        bool unsynced = false;
        bool mesh = false;  // listed in `unsynced`: the simulation lacks the current shape
        std::uint64_t meshVersion = 0;
        /// The last sync in which a body could reach this static collider, and in which it was
        /// kept in the simulation's list.
        std::uint64_t reachedSync = 0;
        std::uint64_t keptSync = 0;
    };
    /// What the trigger search reads of an entry, kept apart from `entries`: a step visits
    /// thousands of entries, whose other fields lie on further cache lines.
    struct Brief {
        detail::DAabb bounds;
        int body = -1;
        int layer = -1;  // the object's, as of `layersAsOf`
        std::uint32_t serial = 0;
        bool trigger = false;
        /// The bounds may be behind the collider: it is dirty, or a mesh whose shape may change.
        bool stale = true;
    };
    /// One body that is on.
    struct Body {
        Rigidbody* body = nullptr;
        std::vector<int> entries;  // attached colliders, in registration order
        bool shapesChanged = true;
        bool teleport = false;
        bool hasMove = false;
        DVec3 movePosition{0};
        glm::dquat moveRotation{1, 0, 0, 0};
        bool writingBack = false;
        DVec3 velocityBefore{0};
        /// The body object's hearers, kept like an entry's.
        std::vector<Hearer> hearers;
        std::uint64_t hearersAsOf = 0;
    };
    /// A cast's hit on one entry.
    struct Candidate {
        double distance = 0;
        std::uint32_t serial = 0;
        int entry = -1;
        DVec3 point{0};
        DVec3 normal{0};
    };
    /// A touching pair, named by serials with a < b.
    struct Pair {
        std::uint32_t a = 0, b = 0;
        int entryA = -1, entryB = -1;  // live while the pair is listed: their colliders are the entries'
        int firstContact = 0, contactCount = 0;  // solid pairs: their points in `contacts`
    };
    enum class Notice : std::uint8_t {
        TriggerEnter,
        TriggerStay,
        TriggerExit,
        CollisionEnter,
        CollisionStay,
        CollisionExit
    };
    /// One notification to make, collected before any is made.
    struct Call {
        Ref<Component> target;
        Ref<Collider> other;
        Notice notice = Notice::TriggerEnter;
        int collision = -1;
    };

    State();
    static std::array<std::uint32_t, 32> AllLayers() {
        std::array<std::uint32_t, 32> rows{};
        rows.fill(0xffffffffu);
        return rows;
    }

    // Registration (physics_world.cpp).
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void MarkDirty(int entry);
    void MarkMoved(int entry);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void BodySettingsChanged(Rigidbody& b);
    void BodyTransformChanged(Rigidbody& b);
    /// Brings every stale entry up to date.
    void Flush();
    void Refresh(int entry);
    /// Copies an entry's searched fields into its brief.
    void SyncBrief(int entry);
    /// Brings the briefs' and the tree's layers up to date once any object's layer has changed.
    void SyncLayers();
    /// A layer as the tree's bit; out of range, every bit.
    static std::uint32_t LayerBit(int layer) {
        return layer >= 0 && layer < 32 ? 1u << unsigned(layer) : detail::AabbTree::kAllLayers;
    }
    /// The shape of a registered collider, refreshed first when stale.
    const detail::WorldShape& ShapeOf(const Collider& c);
    /// Its bounds, read from the brief where they are current: the projection asks thousands of
    /// colliders a frame, whose entries lie apart in memory.
    const detail::DAabb& BoundsOf(const Collider& c);
    /// Where `BoundsOf` reads for the entry, or none.
    const void* BriefAddress(int entry) const {
        return entry >= 0 && std::size_t(entry) < briefs.size() ? &briefs[std::size_t(entry)] : nullptr;
    }
    int FindBody(const Collider& c) const;
    void Attach(int entry, int body);
    /// Forgets the touching pairs of a collider that went off: no exit is sent for them.
    void DropPairs(std::uint32_t serial);

    // Casts (world_casts.cpp).
    void FillHit(const Candidate& c, RaycastHit& hit) const;
    int SortedInto(std::span<RaycastHit> results);

    // Simulation (world_simulation.cpp).
    /// Notices changes of the contact matrix and of ignored pairs.
    void SyncFilters();
    void SyncSimulation();
    /// Hands the simulation only the static colliders a body could touch in the coming step:
    /// thousands of reshaped proxies far from any body would cost its broadphase dearly.
    void SyncStatics();
    void WriteBack();

    // Contacts (world_contacts.cpp).
    bool Allowed(int entryA, int entryB) const override;
    bool AllowedPair(const Entry& a, const Entry& b) const;
    /// The contact matrix lets `a` touch every layer.
    bool TouchesEveryLayer(const Entry& a) const;
    void FindTriggers();
    void FindCollisions();
    /// Sends enter, stay and exit notices from the last and the current touching pairs.
    void Deliver();
    Pair MakePair(int entryX, int entryY) const;
    DVec3 VelocityBefore(int entry) const;
    int MakeCollision(const Pair& p, bool sideA, bool withPoints);
    void AddCalls(const Pair& p, Notice notice);
    /// False for colliders and bodies, which hear nothing of contacts: a view volume meets
    /// thousands of proxies each step, and calls to them would cost more than the search.
    bool Hears(const Component& c);
    /// `object`'s hearers, listed again only when a component has joined any object since.
    std::vector<Hearer>& HearersOf(SceneObject& object, std::vector<Hearer>& hearers, std::uint64_t& asOf);
    void Compare(const std::vector<Pair>& before, const std::vector<Pair>& now, Notice enter, Notice stay,
                 Notice exit);

    std::vector<Entry> entries;
    std::vector<Brief> briefs;  // one per entry
    std::uint64_t layersAsOf = 0;
    std::vector<int> freeEntries;
    std::vector<Body> bodies;
    std::vector<int> freeBodies;
    std::vector<int> dirty;
    std::vector<int> unsynced;
    std::vector<int> meshEntries;
    std::vector<int> simulatedStatics;  // entries handed to the simulation as static; may hold stale ones
    std::uint64_t syncCount = 0;
    detail::AabbTree tree;
    std::uint32_t nextSerial = 1;
    bool attachmentsChanged = false;
    bool filtersChanged = false;
    DVec3 gravity{0, -9.81, 0};
    /// The contact matrix as last seen; all layers touch until content says otherwise.
    std::array<std::uint32_t, 32> layerRows = AllLayers();
    detail::BulletWorld simulation;

    // Reused by queries so that casts allocate nothing.
    std::vector<int> stack;
    std::vector<detail::AabbTree::RayStep> rayStack;
    std::vector<Candidate> candidates;
    std::vector<int> solidEntries;
    std::vector<const detail::WorldShape*> solidShapes;

    // Contact tracking.
    std::vector<int> found;  // entries one trigger search met, before their shapes are compared
    std::vector<Pair> triggers, triggersBefore;
    std::vector<Pair> touching, touchingBefore;
    std::vector<detail::SolidContact> contacts;
    std::vector<Collision> collisions;  // reused: the first `collisionCount` are this step's
    std::size_t collisionCount = 0;
    std::vector<Call> calls;
    std::vector<std::pair<const TypeInfoBase*, bool>> hearingTypes;
};

}  // namespace sl
