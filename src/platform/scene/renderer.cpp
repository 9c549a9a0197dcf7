#include "platform/scene/renderer.h"

#include "platform/scene/run_wide.h"
#include "platform/scene/transform.h"

namespace sl {
namespace {

RunWide<std::vector<Renderer*>> gRenderers;

}  // namespace

Renderer::Renderer() : listIndex_(gRenderers->size()) {
    gRenderers->push_back(this);
}

Renderer::~Renderer() {
    // The object outlives its components.
    if (watching_) GetTransform().RemoveWatcher(&watch_);
    // Swap-remove; a list emptied by an engine reset no longer holds this renderer.
    std::vector<Renderer*>& all = *gRenderers;
    if (listIndex_ >= all.size() || all[listIndex_] != this) return;
    all[listIndex_] = all.back();
    all[listIndex_]->listIndex_ = listIndex_;
    all.pop_back();
}

const std::vector<Renderer*>& Renderer::All() {
    return *gRenderers;
}

sl::Bounds Renderer::Bounds() const {
    // Most renderers stand still, and thousands are asked each frame: reading their placement
    // again would cost more than the rest of the question.
    const std::uint64_t key = BoundsKey();
    if (worldKept_ && key != 0 && key == boundsKey_) return worldBounds_;
    Transform& transform = GetTransform();
    if (key != 0 && !watching_) {
        transform.AddWatcher(&watch_);
        watching_ = true;
    }
    worldBounds_ = LocalBounds().Transformed(transform.LocalToWorld());
    boundsKey_ = key;
    worldKept_ = key != 0;
    return worldBounds_;
}

void Renderer::Describe(TypeInfo<Renderer>& type) {
    type.Field("shadowCastingMode", &Renderer::shadowCastingMode_)
        .Field("receiveShadows", &Renderer::receiveShadows_)
        .Field("sortingOrder", &Renderer::sortingOrder_);
}

sl::Bounds MeshRenderer::LocalBounds() const {
    if (!mesh_) return {};
    if (mesh_ != measuredMesh_ || mesh_->Version() != measuredVersion_) {
        localBounds_ = {};
        for (Vec3 v : mesh_->Vertices()) localBounds_.Encapsulate(v);
        measuredMesh_ = mesh_;
        measuredVersion_ = mesh_->Version();
    }
    return localBounds_;
}

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& type) {
    type.Base<Renderer>().Field("mesh", &MeshRenderer::mesh_);
}

}  // namespace sl
