#pragma once
/// A dynamic bounding-volume tree over collider bounds. Leaves hold slightly enlarged boxes, so
/// a collider that moves or grows a little needs no tree change; the rest are re-inserted and
/// the tree is kept balanced by rotations. Queries walk with a caller-owned stack and allocate
/// nothing once the stack has grown to the tree's depth.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/types.h"
#include "platform/physics/world_shape.h"

namespace sl::detail {

class AabbTree {
public:
    static constexpr int kNone = -1;
    static constexpr std::uint32_t kAllLayers = ~0u;

    /// A node waiting in a ray walk, with where the ray enters its box.
    struct RayStep {
        int node = kNone;
        double enter = 0;
    };

    /// A new leaf for `box` (enlarged) carrying `item` on `layers` (bits); returns its id.
    int Insert(const DAabb& box, int item, std::uint32_t layers = kAllLayers);
    void Remove(int leaf);
    /// Re-inserts the leaf when `box` no longer fits its enlarged box.
    void Update(int leaf, const DAabb& box);
    /// Rebuilds the tree from the top once many leaves have been re-inserted since the last
    /// rebuild: one by one, insertion leaves a poor tree over mixed long and small boxes.
    void MaybeRebuild();
    int Item(int leaf) const { return nodes_[std::size_t(leaf)].item; }
    /// Moves a leaf to other layers; the nodes above it learn of it at once.
    void SetLayers(int leaf, std::uint32_t layers);
    DAabb FatBox(int leaf) const { return nodes_[std::size_t(leaf)].box.Wide(); }

    /// Visits the items on any of `layers` whose boxes, grown by `inflate` on each side, the ray
    /// crosses within `maxDistance`. `visit(item, maxDistance&)` may shorten the distance to prune
    /// the walk.
    template <class F>
    void QueryRay(const DRay& ray, double maxDistance, const DVec3& inflate, std::uint32_t layers,
                  std::vector<RayStep>& stack, F&& visit) const;
    /// Visits the items whose boxes overlap `box`, on any of `layers`: a subtree with none of them
    /// is passed over unread.
    template <class F>
    void QueryBox(const DAabb& box, std::uint32_t layers, std::vector<int>& stack, F&& visit) const;
    template <class F>
    void QueryBox(const DAabb& box, std::vector<int>& stack, F&& visit) const {
        QueryBox(box, kAllLayers, stack, std::forward<F>(visit));
    }

    /// A node's box in single precision, rounded outward from the box it stands for, so that it
    /// never holds less: a search over thousands of nodes reads a third less memory.
    struct NodeBox {
        Vec3 min{1, 1, 1};
        Vec3 max{-1, -1, -1};

        static NodeBox Around(const DAabb& box);
        DAabb Wide() const { return {DVec3(min), DVec3(max)}; }
        bool Overlaps(const NodeBox& o) const {
            return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
                   min.z <= o.max.z && max.z >= o.min.z;
        }
    };

private:
    /// Slab test of the ray against `box` grown by `inflate`: where it enters, if within `maxDistance`.
    static bool SlabHit(const DRay& ray, const NodeBox& box, const DVec3& inflate, double maxDistance,
                        double& enter);

    struct Node {
        NodeBox box;
        int parent = kNone;
        int child1 = kNone;
        int child2 = kNone;
        int height = 0;  // -1 when free
        int item = -1;
        std::uint32_t layers = kAllLayers;  // a leaf's own; a node's, those of the leaves below
        bool IsLeaf() const { return child1 == kNone; }
    };

    int Allocate();
    void Free(int node);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    int Balance(int a);
    void Refit(int from);
    void Rebuild();
    /// Builds the subtree over `leaves[first, last)` by binned surface-area splits; returns its root.
    int Build(std::size_t first, std::size_t last);
    /// A new node over two subtrees; returns it.
    int Join(int child1, int child2);

    std::vector<Node> nodes_;
    int root_ = kNone;
    int free_ = kNone;
    int leafCount_ = 0;
    int insertsSinceRebuild_ = 0;
    std::vector<int> buildLeaves_;  // kept so that rebuilding allocates only while the tree grows
};

inline bool AabbTree::SlabHit(const DRay& ray, const NodeBox& box, const DVec3& inflate, double maxDistance,
                              double& enter) {
    // `slabInv` is finite, so an origin on a slab's plane gives 0, never NaN.
    DVec3 t1 = (DVec3(box.min) - inflate - ray.origin) * ray.slabInv;
    DVec3 t2 = (DVec3(box.max) + inflate - ray.origin) * ray.slabInv;
    DVec3 near = glm::min(t1, t2), far = glm::max(t1, t2);
    enter = std::max(std::max(near.x, near.y), std::max(near.z, 0.0));
    double exit = std::min(std::min(far.x, far.y), std::min(far.z, maxDistance));
    return enter <= exit;
}

template <class F>
void AabbTree::QueryRay(const DRay& ray, double maxDistance, const DVec3& inflate, std::uint32_t layers,
                        std::vector<RayStep>& stack, F&& visit) const {
    double enter = 0;
    if (root_ == kNone || !(nodes_[std::size_t(root_)].layers & layers) ||
        !SlabHit(ray, nodes_[std::size_t(root_)].box, inflate, maxDistance, enter))
        return;
    stack.clear();
    stack.push_back({root_, enter});
    while (!stack.empty()) {
        RayStep step = stack.back();
        stack.pop_back();
        // A nearer hit found since this node was pushed may rule it out.
        if (step.enter > maxDistance) continue;
        const Node& node = nodes_[std::size_t(step.node)];
        if (node.IsLeaf()) {
            visit(node.item, maxDistance);
            continue;
        }
        double t1 = 0, t2 = 0;
        const Node& c1 = nodes_[std::size_t(node.child1)];
        const Node& c2 = nodes_[std::size_t(node.child2)];
        bool hit1 = (c1.layers & layers) && SlabHit(ray, c1.box, inflate, maxDistance, t1);
        bool hit2 = (c2.layers & layers) && SlabHit(ray, c2.box, inflate, maxDistance, t2);
        // The nearer child goes on top, so that its hits can prune the other.
        if (hit1 && hit2 && t1 < t2) {
            stack.push_back({node.child2, t2});
            stack.push_back({node.child1, t1});
        } else {
            if (hit1) stack.push_back({node.child1, t1});
            if (hit2) stack.push_back({node.child2, t2});
        }
    }
}

template <class F>
void AabbTree::QueryBox(const DAabb& box, std::uint32_t layers, std::vector<int>& stack, F&& visit) const {
    if (root_ == kNone) return;
    const NodeBox query = NodeBox::Around(box);
    stack.clear();
    stack.push_back(root_);
    while (!stack.empty()) {
        int id = stack.back();
        stack.pop_back();
        const Node& node = nodes_[std::size_t(id)];
        if (!(node.layers & layers) || !node.box.Overlaps(query)) continue;
        if (node.IsLeaf()) {
            visit(node.item);
        } else {
            // Both children are read soon: asking for them together halves the memory waits of a
            // search over thousands of nodes.
            __builtin_prefetch(&nodes_[std::size_t(node.child1)]);
            __builtin_prefetch(&nodes_[std::size_t(node.child2)]);
            stack.push_back(node.child1);
            stack.push_back(node.child2);
        }
    }
}

}  // namespace sl::detail
