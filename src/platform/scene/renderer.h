#pragma once
/// What a scene object shows: its world bounds and how it takes part in shadows and sorting.
/// Drawing belongs to the render module; visibility is decided by the visibility system.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/scene/builtin_meshes.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

template <>
struct EnumNames<ShadowCastingMode> {
    static constexpr std::pair<std::string_view, ShadowCastingMode> kNames[] = {
        {"Off", ShadowCastingMode::Off},
        {"On", ShadowCastingMode::On},
        {"TwoSided", ShadowCastingMode::TwoSided},
        {"ShadowsOnly", ShadowCastingMode::ShadowsOnly},
    };
};

/// Base of everything drawn. Every renderer alive in the run is listed, so the visibility pass
/// and drawing find them without walking the scenes.
class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    /// Every renderer made in this run and not yet freed, whatever its object's state.
    static const std::vector<Renderer*>& All();

    /// The box around what is drawn, in the object's own frame; empty when nothing is.
    virtual sl::Bounds LocalBounds() const = 0;
    /// The world box around `LocalBounds` through the full transform, mirroring included. Kept
    /// while the object stays where it is and `BoundsKey` is unchanged.
    sl::Bounds Bounds() const;
    /// Seen by some enabled camera at the last visibility pass.
    bool IsVisible() const { return visible_; }

    ShadowCastingMode ShadowCasting() const { return shadowCastingMode_; }
    void SetShadowCasting(ShadowCastingMode mode) { shadowCastingMode_ = mode; }
    bool ReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }
    /// Higher draws later among renderers of equal depth.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    static void Describe(TypeInfo<Renderer>& type);

protected:
    /// Names everything `LocalBounds` depends on, so that the world box can be kept while it
    /// stays the same; 0, the default, keeps nothing.
    virtual std::uint64_t BoundsKey() const { return 0; }

private:
    friend class VisibilitySystem;

    /// Hears of placement changes of the renderer's object or its ancestors.
    class Watch final : public TransformWatcher {
    public:
        explicit Watch(const Renderer& owner) : owner_(owner) {}
        void OnTransformChanged() override { owner_.worldKept_ = false; }

    private:
        const Renderer& owner_;
    };

    /// Whether the kept world box holds, asked ahead by the visibility pass.
    bool BoundsKept() const { return worldKept_ && boundsKey_ != 0; }

    // What the visibility pass reads of thousands of renderers each frame lies on the line after
    // the component's own.
    bool visible_ = false;
    mutable bool worldKept_ = false;  // worldBounds_ holds for boundsKey_ and the placement
    mutable bool watching_ = false;
    bool receiveShadows_ = true;
    ShadowCastingMode shadowCastingMode_ = ShadowCastingMode::On;
    /// No component of the object listened for the per-view notices while `ComponentsJoined` was
    /// this; ignoring them is learnt for good.
    std::uint64_t quietAsOf_ = ~std::uint64_t(0);
    mutable std::uint64_t boundsKey_ = 0;
    mutable sl::Bounds worldBounds_;
    int sortingOrder_ = 0;
    std::size_t listIndex_ = 0;
    mutable Watch watch_{*this};
};

/// Draws a shared mesh.
class MeshRenderer final : public Renderer {
public:
    const MeshRef& SharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshRef mesh) { mesh_ = std::move(mesh); }

    /// The mesh's vertex box; empty without a mesh or vertices.
    sl::Bounds LocalBounds() const override;

    static void Describe(TypeInfo<MeshRenderer>& type);

protected:
    std::uint64_t BoundsKey() const override { return mesh_ ? mesh_->Version() : 0; }

private:
    MeshRef mesh_;
    // The vertex box of the mesh version last measured.
    mutable sl::Bounds localBounds_;
    mutable MeshRef measuredMesh_;
    mutable std::uint64_t measuredVersion_ = 0;
};

}  // namespace sl
