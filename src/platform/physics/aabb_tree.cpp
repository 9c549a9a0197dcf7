/*
 * Keeps boxes in a binary tree stored in one node array: leaves carry the items, and each inner
 * node carries the union of its children's boxes and layer bits, so a search can skip whole
 * subtrees. Inserting picks a sibling by layers and surface area, then `Refit` walks to the root,
 * renewing the nodes and rotating them through `Balance`. An update touches the tree only when the
 * new box leaves the enlarged one stored for its leaf. After enough insertions `MaybeRebuild` has
 * `Build` and `Join` make the inner nodes anew. Leaves keep their index through all of this, so it
 * serves as the caller's handle until `Remove`.
 */
#include "platform/physics/aabb_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sl::detail {
namespace {

/// Leaves are enlarged by this much plus a share of their half size on each axis, so that boxes
/// rewritten every frame by small amounts stay where they are in the tree.
constexpr double kFatAbsolute = 0.05;
constexpr double kFatRelative = 0.1;
/// A re-inserted leaf's box reaches ahead by this many times the distance its centre moved.
constexpr double kLeadShare = 2;
/// A rebuild waits for this many re-insertions per leaf, and for a tree this large.
constexpr double kRebuildShare = 0.25;
constexpr int kMinRebuildLeaves = 64;
// Slices along the split axis that `Build` sorts centres into, giving 15 places to cut.
constexpr int kBins = 16;

using NodeBox = AabbTree::NodeBox;

NodeBox Union(const NodeBox& a, const NodeBox& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

double Area(const NodeBox& b) {
    DVec3 d = DVec3(b.max) - DVec3(b.min);
    return 2 * (d.x * d.y + d.y * d.z + d.z * d.x);
}

// A box 2 wide gets 0.05 + 2 * 0.05 = 0.15 on each side, so it is stored 2.3 wide.
DAabb Fatten(const DAabb& box) {
    DVec3 margin = DVec3(kFatAbsolute) + (box.max - box.min) * (0.5 * kFatRelative);
    return {box.min - margin, box.max + margin};
}

/// The nearest single-precision number at or below `v`, and at or above it; beyond the range of
/// single precision, its largest number or an infinity.
float Down(double v) {
    // The cast rounds to nearest, which may land above `v`: 0.1 becomes 0.1000000015, so the
    // result steps down to 0.0999999940.
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (v > kLargest) return float(kLargest);
    if (v < -kLargest) return -std::numeric_limits<float>::infinity();
    const float f = float(v);
    return double(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

float Up(double v) {
    return -Down(-v);
}

DVec3 Centre(const NodeBox& b) {
    return (DVec3(b.min) + DVec3(b.max)) * 0.5;
}

}  // namespace

// Rounds outward on every side, so the single-precision box still holds all of the
// double-precision one.
AabbTree::NodeBox AabbTree::NodeBox::Around(const DAabb& box) {
    return {{Down(box.min.x), Down(box.min.y), Down(box.min.z)},
            {Up(box.max.x), Up(box.max.y), Up(box.max.z)}};
}

// Takes a slot from the free list, or grows the array. Growing may move every node, so references
// taken before this call must not be used after it.
int AabbTree::Allocate() {
    if (free_ == kNone) {
        nodes_.emplace_back();
        return int(nodes_.size() - 1);
    }
    int id = free_;
    // In a free slot `parent` holds the next free one.
    free_ = nodes_[std::size_t(id)].parent;
    nodes_[std::size_t(id)] = Node{};
    return id;
}

void AabbTree::Free(int node) {
    Node& n = nodes_[std::size_t(node)];
    n.parent = free_;
    // Height tells the kinds of slot apart: -1 free, 0 leaf, above 0 inner node. `Rebuild` relies
    // on it.
    n.height = -1;
    n.item = -1;
    free_ = node;
}

int AabbTree::Insert(const DAabb& box, int item, std::uint32_t layers) {
    int leaf = Allocate();
    Node& n = nodes_[std::size_t(leaf)];
    n.box = NodeBox::Around(Fatten(box));
    n.item = item;
    n.layers = layers;
    n.height = 0;
    ++leafCount_;
    InsertLeaf(leaf);
    return leaf;
}

void AabbTree::Remove(int leaf) {
    RemoveLeaf(leaf);
    Free(leaf);
    --leafCount_;
}

void AabbTree::Update(int leaf, const DAabb& box) {
    const DAabb old = nodes_[std::size_t(leaf)].box.Wide();
    if (old.Contains(box)) return;
    // Boxes rewritten every frame tend to keep going the way they went: room ahead spares the
    // next re-insertions. It is bounded by the box's own size, so a jump far away adds little.
    const DVec3 size = box.max - box.min;
    // The sum of corner differences is twice the way the centre moved, measured from the stored
    // box and not from the last box given. A box 1 wide whose centre moved 0.3 gets a lead of 0.6;
    // one that moved 5 is held to 1.
    const DVec3 lead = glm::clamp((box.min + box.max - old.min - old.max) * (0.5 * kLeadShare), -size, size);
    DAabb grown = Fatten(box);
    // Only the side facing the motion grows: a negative lead lowers `min`, a positive one raises
    // `max`.
    grown.min += glm::min(lead, DVec3(0));
    grown.max += glm::max(lead, DVec3(0));
    // The leaf leaves the tree before its box changes and goes back into the same slot, so the
    // caller's index stays good.
    RemoveLeaf(leaf);
    nodes_[std::size_t(leaf)].box = NodeBox::Around(grown);
    InsertLeaf(leaf);
}

void AabbTree::SetLayers(int leaf, std::uint32_t layers) {
    if (nodes_[std::size_t(leaf)].layers == layers) return;
    nodes_[std::size_t(leaf)].layers = layers;
    // Each ancestor is recomputed from both children, since a bit this leaf gives up may still be
    // held by its sibling's side.
    for (int index = nodes_[std::size_t(leaf)].parent; index != kNone;
         index = nodes_[std::size_t(index)].parent) {
        Node& n = nodes_[std::size_t(index)];
        n.layers = nodes_[std::size_t(n.child1)].layers | nodes_[std::size_t(n.child2)].layers;
    }
}

void AabbTree::InsertLeaf(int leaf) {
    ++insertsSinceRebuild_;
    if (root_ == kNone) {
        root_ = leaf;
        nodes_[std::size_t(leaf)].parent = kNone;
        return;
    }
    // Copied, not referenced, because `Allocate` below may move the nodes.
    const NodeBox leafBox = nodes_[std::size_t(leaf)].box;
    const std::uint32_t leafLayers = nodes_[std::size_t(leaf)].layers;
    // Walk down the cheaper side by surface area until stopping here is cheapest.
    int index = root_;
    while (!nodes_[std::size_t(index)].IsLeaf()) {
        const Node& node = nodes_[std::size_t(index)];
        // Into the side that holds the leaf's layers alone, where one does: subtrees of one
        // layer set stay so, and a search for other layers passes over them whole.
        const bool own1 = nodes_[std::size_t(node.child1)].layers == leafLayers;
        const bool own2 = nodes_[std::size_t(node.child2)].layers == leafLayers;
        if (own1 != own2) {
            index = own1 ? node.child1 : node.child2;
            continue;
        }
        double area = Area(node.box);
        double combined = Area(Union(node.box, leafBox));
        // Stopping costs twice the joined area; going down costs this node's growth, doubled, plus
        // the child's share. With an area of 10 growing to 12, stopping costs 24 and the inherited
        // part is 4. A leaf child whose union with the new box has area 15 then costs 19, so the
        // walk goes on.
        double cost = 2 * combined;
        double inheritance = 2 * (combined - area);
        auto childCost = [&](int child) {
            const Node& c = nodes_[std::size_t(child)];
            double grown = Area(Union(leafBox, c.box));
            // A leaf child would need a new parent of the full joined area, while an inner child
            // only grows by the difference.
            return (c.IsLeaf() ? grown : grown - Area(c.box)) + inheritance;
        };
        double cost1 = childCost(node.child1);
        double cost2 = childCost(node.child2);
        if (cost < cost1 && cost < cost2) break;
        index = cost1 < cost2 ? node.child1 : node.child2;
    }
    int sibling = index;
    int oldParent = nodes_[std::size_t(sibling)].parent;
    // The new inner node takes the sibling's place and holds both. Nodes are looked up afresh
    // after this call.
    int newParent = Allocate();
    Node& p = nodes_[std::size_t(newParent)];
    p.parent = oldParent;
    p.box = Union(leafBox, nodes_[std::size_t(sibling)].box);
    p.layers = nodes_[std::size_t(leaf)].layers | nodes_[std::size_t(sibling)].layers;
    p.height = nodes_[std::size_t(sibling)].height + 1;
    p.child1 = sibling;
    p.child2 = leaf;
    if (oldParent != kNone) {
        Node& op = nodes_[std::size_t(oldParent)];
        (op.child1 == sibling ? op.child1 : op.child2) = newParent;
    } else {
        root_ = newParent;
    }
    nodes_[std::size_t(sibling)].parent = newParent;
    nodes_[std::size_t(leaf)].parent = newParent;
    Refit(newParent);
}

// Unlinks the leaf without freeing its slot, which `Update` needs. Its parent would be left with
// one child, so the sibling moves up into the parent's place and the parent is freed.
void AabbTree::RemoveLeaf(int leaf) {
    if (leaf == root_) {
        root_ = kNone;
        return;
    }
    int parent = nodes_[std::size_t(leaf)].parent;
    int grandParent = nodes_[std::size_t(parent)].parent;
    int sibling = nodes_[std::size_t(parent)].child1 == leaf ? nodes_[std::size_t(parent)].child2
                                                             : nodes_[std::size_t(parent)].child1;
    if (grandParent != kNone) {
        Node& g = nodes_[std::size_t(grandParent)];
        (g.child1 == parent ? g.child1 : g.child2) = sibling;
        nodes_[std::size_t(sibling)].parent = grandParent;
        Free(parent);
        Refit(grandParent);
    } else {
        // The sibling's subtree is unchanged and has nothing above it, so no refit is needed.
        root_ = sibling;
        nodes_[std::size_t(sibling)].parent = kNone;
        Free(parent);
    }
    nodes_[std::size_t(leaf)].parent = kNone;
}

// Must start at an inner node, as it reads both children. It goes on to the root without stopping
// early, because box, layers and height may each change further up.
void AabbTree::Refit(int from) {
    int index = from;
    while (index != kNone) {
        // A rotation may put another node on top of this subtree; the walk goes on from that one.
        index = Balance(index);
        Node& n = nodes_[std::size_t(index)];
        const Node& c1 = nodes_[std::size_t(n.child1)];
        const Node& c2 = nodes_[std::size_t(n.child2)];
        n.height = 1 + std::max(c1.height, c2.height);
        n.box = Union(c1.box, c2.box);
        n.layers = c1.layers | c2.layers;
        index = n.parent;
    }
}

// Does at most one rotation, when one child is more than a level deeper than the other: the deeper
// child takes A's place and A becomes its child. Returns the index now on top. Nothing is
// allocated here, so the references stay valid.
int AabbTree::Balance(int iA) {
    Node& a = nodes_[std::size_t(iA)];
    if (a.IsLeaf() || a.height < 2) return iA;
    int iB = a.child1, iC = a.child2;
    Node& b = nodes_[std::size_t(iB)];
    Node& c = nodes_[std::size_t(iC)];
    int balance = c.height - b.height;

    auto replaceInParent = [&](int oldChild, int newChild, int parent) {
        if (parent == kNone) {
            root_ = newChild;
            return;
        }
        Node& p = nodes_[std::size_t(parent)];
        (p.child1 == oldChild ? p.child1 : p.child2) = newChild;
    };

    if (balance > 1) {  // lift C
        int iF = c.child1, iG = c.child2;
        Node& f = nodes_[std::size_t(iF)];
        Node& g = nodes_[std::size_t(iG)];
        c.child1 = iA;
        c.parent = a.parent;
        a.parent = iC;
        replaceInParent(iA, iC, c.parent);
        // C keeps its taller child and hands the shorter one to A. With B of height 0, F of 1 and
        // G of 0, A takes G and gets height 1, and C gets 2 where the subtree had 3.
        if (f.height > g.height) {
            c.child2 = iF;
            a.child2 = iG;
            g.parent = iA;
            // A is computed first, since C's box, layers and height now build on A's.
            a.box = Union(b.box, g.box);
            c.box = Union(a.box, f.box);
            a.layers = b.layers | g.layers;
            c.layers = a.layers | f.layers;
            a.height = 1 + std::max(b.height, g.height);
            c.height = 1 + std::max(a.height, f.height);
        } else {
            c.child2 = iG;
            a.child2 = iF;
            f.parent = iA;
            a.box = Union(b.box, f.box);
            c.box = Union(a.box, g.box);
            a.layers = b.layers | f.layers;
            c.layers = a.layers | g.layers;
            a.height = 1 + std::max(b.height, f.height);
            c.height = 1 + std::max(a.height, g.height);
        }
        return iC;
    }
    // The mirror case: A fills the `child1` place that B left with B's shorter child.
    if (balance < -1) {  // lift B
        int iD = b.child1, iE = b.child2;
        Node& d = nodes_[std::size_t(iD)];
        Node& e = nodes_[std::size_t(iE)];
        b.child1 = iA;
        b.parent = a.parent;
        a.parent = iB;
        replaceInParent(iA, iB, b.parent);
        if (d.height > e.height) {
            b.child2 = iD;
            a.child1 = iE;
            e.parent = iA;
            a.box = Union(c.box, e.box);
            b.box = Union(a.box, d.box);
            a.layers = c.layers | e.layers;
            b.layers = a.layers | d.layers;
            a.height = 1 + std::max(c.height, e.height);
            b.height = 1 + std::max(a.height, d.height);
        } else {
            b.child2 = iE;
            a.child1 = iD;
            d.parent = iA;
            a.box = Union(c.box, d.box);
            b.box = Union(a.box, e.box);
            a.layers = c.layers | d.layers;
            b.layers = a.layers | e.layers;
            a.height = 1 + std::max(c.height, d.height);
            b.height = 1 + std::max(a.height, e.height);
        }
        return iB;
    }
    return iA;
}

void AabbTree::MaybeRebuild() {
    // First insertions count as well as re-insertions. A tree of 200 leaves is rebuilt at 50 of
    // them; one of 63 is left alone however many there are.
    if (leafCount_ < kMinRebuildLeaves || insertsSinceRebuild_ < kRebuildShare * leafCount_) return;
    Rebuild();
}

void AabbTree::Rebuild() {
    insertsSinceRebuild_ = 0;
    buildLeaves_.clear();
    // Frees the inner nodes and keeps the leaves where they are. `Build` needs one inner node
    // fewer than there are leaves, as many as were just freed, so the array does not grow.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node& n = nodes_[i];
        if (n.height == 0) {
            buildLeaves_.push_back(int(i));
        } else if (n.height > 0) {
            Free(int(i));
        }
    }
    root_ = buildLeaves_.empty() ? kNone : Build(0, buildLeaves_.size());
    // `Join` sets the parent of its two children only, so the top node's link is set here; walks
    // up the tree end at `kNone`.
    if (root_ != kNone) nodes_[std::size_t(root_)].parent = kNone;
}

// Builds a subtree over the leaves in [first, last), reordering that range in place, and returns
// its top node. The range must not be empty, and each split has to leave leaves on both sides for
// the recursion to end.
int AabbTree::Build(std::size_t first, std::size_t last) {
    if (last - first == 1) return buildLeaves_[first];
    auto layersOf = [&](int node) { return nodes_[std::size_t(node)].layers; };
    const auto begin = buildLeaves_.begin() + std::ptrdiff_t(first);
    const auto end = buildLeaves_.begin() + std::ptrdiff_t(last);
    const std::uint32_t firstLayers = layersOf(*begin);
    if (std::any_of(begin, end, [&](int node) { return layersOf(node) != firstLayers; })) {
        // Leaves of other layers are parted first, at the boundary between two layer sets nearest
        // the middle: a search for some layers then passes over the others' subtrees whole, even
        // where their boxes lie among its own (the proxies among the platforms they stand for).
        std::sort(begin, end, [&](int a, int b) { return layersOf(a) < layersOf(b); });
        const std::size_t half = first + (last - first) / 2;
        // `first` stands for no boundary found yet. For layers 1, 1, 1, 2, 2, 2, 2, 4 the
        // boundaries are at 3 and 7 and half is 4, so the cut falls at 3. A mixed range has at
        // least one boundary.
        std::size_t middle = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            if (layersOf(buildLeaves_[i - 1]) == layersOf(buildLeaves_[i])) continue;
            auto distance = [&](std::size_t at) { return at > half ? at - half : half - at; };
            if (middle == first || distance(i) < distance(middle)) middle = i;
        }
        return Join(Build(first, middle), Build(middle, last));
    }
    auto centre = [&](int node) { return Centre(nodes_[std::size_t(node)].box); };
    DAabb centres;
    for (std::size_t i = first; i < last; ++i) centres.Add(centre(buildLeaves_[i]));
    DVec3 extent = centres.max - centres.min;
    int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);

    // Stays the split when all centres coincide, as no axis can part them: five leaves go 2 and 3.
    std::size_t middle = first + (last - first) / 2;
    if (extent[axis] > 0) {
        // Binned surface-area split along the widest axis of the centres.
        struct Bin {
            NodeBox box;
            int count = 0;
        };
        Bin bins[kBins];
        double scale = kBins / extent[axis];
        auto binOf = [&](int node) {
            // The farthest centre would land in bin 16, so it is held to 15. Over an extent of 8
            // the scale is 2, and a centre 3 from the start falls in bin 6.
            return std::min(kBins - 1, int((centre(node)[axis] - centres.min[axis]) * scale));
        };
        for (std::size_t i = first; i < last; ++i) {
            Bin& b = bins[binOf(buildLeaves_[i])];
            const NodeBox& box = nodes_[std::size_t(buildLeaves_[i])].box;
            // The first box is taken as it is, so the bin's default box does not enter the union.
            b.box = b.count++ ? Union(b.box, box) : box;
        }
        double rightArea[kBins] = {};
        int rightCount[kBins] = {};
        NodeBox right;
        int count = 0;
        // Sweeps from the far end, leaving in entry `i` the area and leaf count of bins `i` to 15,
        // so the second sweep can price each cut at once.
        for (int i = kBins - 1; i > 0; --i) {
            if (bins[i].count) right = count ? Union(right, bins[i].box) : bins[i].box;
            count += bins[i].count;
            rightArea[i] = count ? Area(right) : 0;
            rightCount[i] = count;
        }
        NodeBox left;
        count = 0;
        double bestCost = std::numeric_limits<double>::infinity();
        int bestSplit = -1;
        for (int i = 1; i < kBins; ++i) {
            if (bins[i - 1].count) left = count ? Union(left, bins[i - 1].box) : bins[i - 1].box;
            count += bins[i - 1].count;
            // A cut with no leaves on one side parts nothing.
            if (!count || !rightCount[i]) continue;
            // Each side costs its area times its leaves: area 6 with 3 leaves against area 10 with
            // 1 gives 28.
            double cost = Area(left) * count + rightArea[i] * rightCount[i];
            if (cost < bestCost) {
                bestCost = cost;
                bestSplit = i;
            }
        }
        if (bestSplit > 0) {
            // Uses the same `binOf` as the counting, so both sides get the leaves they were priced
            // with.
            auto split = std::partition(buildLeaves_.begin() + std::ptrdiff_t(first),
                                        buildLeaves_.begin() + std::ptrdiff_t(last),
                                        [&](int node) { return binOf(node) < bestSplit; });
            middle = std::size_t(split - buildLeaves_.begin());
        }
    }
    // An empty side would pass the same range down again without end; halving two or more leaves
    // gives both sides some.
    if (middle == first || middle == last) {
        middle = first + (last - first) / 2;
        std::nth_element(buildLeaves_.begin() + std::ptrdiff_t(first),
                         buildLeaves_.begin() + std::ptrdiff_t(middle),
                         buildLeaves_.begin() + std::ptrdiff_t(last),
                         [&](int a, int b) { return centre(a)[axis] < centre(b)[axis]; });
    }
    // The two ranges do not overlap, so it makes no difference to the tree's shape which call runs
    // first.
    return Join(Build(first, middle), Build(middle, last));
}

int AabbTree::Join(int child1, int child2) {
    // Allocated before the references below are taken, since it may move the nodes.
    int parent = Allocate();
    Node& p = nodes_[std::size_t(parent)];
    const Node& c1 = nodes_[std::size_t(child1)];
    const Node& c2 = nodes_[std::size_t(child2)];
    p.child1 = child1;
    p.child2 = child2;
    p.box = Union(c1.box, c2.box);
    p.layers = c1.layers | c2.layers;
    // Heights must be right here although nothing is balanced: later calls to `Balance` compare
    // them.
    p.height = 1 + std::max(c1.height, c2.height);
    nodes_[std::size_t(child1)].parent = parent;
    nodes_[std::size_t(child2)].parent = parent;
    return parent;
}

}  // namespace sl::detail
