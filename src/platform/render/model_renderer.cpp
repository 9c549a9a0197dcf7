/*
 * Keeps a model's current pose and turns it into draw parts. Setters only store the pose and raise
 * `poseVersion_`; the costly work waits in `Refresh`, which the queries for bounds, node placement
 * and draw parts call first. `Refresh` rebuilds node matrices, bounds and bent meshes together, so
 * these caches agree with one another. Materials, bent meshes and draw parts are matched by their
 * position in `Model::PlacedPrimitives`.
 */
#include "platform/render/model_renderer.h"

#include "platform/scene/transform.h"

namespace sl {

namespace {

/// The materials a model brings, one per placed primitive (none where it names none).
std::vector<MaterialRef> OwnMaterials(const ModelRef& model) {
    std::vector<MaterialRef> materials;
    if (!model) return materials;
    for (const Model::Placed& placed : model->PlacedPrimitives()) {
        int index = placed.primitive->material;
        materials.push_back(index >= 0 ? model->materials[std::size_t(index)] : nullptr);
    }
    return materials;
}

}  // namespace

// The bent meshes are dropped because they carry the old model's texture coordinates, colours and
// indices, which `Refresh` copies only when it creates one.
void ModelRenderer::SetModel(ModelRef model) {
    model_ = std::move(model);
    pose_ = model_ ? model_->RestPose() : std::vector<NodePose>{};
    Materials().SetSharedMaterials(OwnMaterials(model_));
    skinned_.clear();
    ++poseVersion_;
}

void ModelRenderer::SetModelKeepingMaterials(ModelRef model) {
    // The list is copied and compared before `SetModel`, which replaces both the model and its
    // materials. Asked afterwards, the question would be about the new model.
    std::vector<MaterialRef> given = Materials().SharedMaterials();
    bool own = given == OwnMaterials(model_);
    SetModel(std::move(model));
    if (!own) Materials().SetSharedMaterials(std::move(given));
}

void ModelRenderer::SetPose(std::vector<NodePose> pose) {
    pose_ = std::move(pose);
    ++poseVersion_;
}

// The version rises when the reference is handed out, not when it is written through. Ask for it
// again for each round of changes: writes through a kept reference after a refresh go unnoticed
// until the version next rises.
std::vector<NodePose>& ModelRenderer::MutablePose() {
    ++poseVersion_;
    return pose_;
}

Mat4 ModelRenderer::NodeToWorld(int node) const {
    Refresh();
    const Mat4& object = GetTransform().LocalToWorld();
    if (node < 0 || std::size_t(node) >= nodeMatrices_.size()) return object;
    return object * nodeMatrices_[std::size_t(node)];
}

void ModelRenderer::Refresh() const {
    // The versions start at 1 and 0, so the first query after a model is set builds everything.
    if (builtVersion_ == poseVersion_ || !model_) return;
    builtVersion_ = poseVersion_;
    nodeMatrices_ = model_->NodeMatrices(pose_);
    auto placed = model_->PlacedPrimitives();
    skinned_.resize(placed.size());
    bounds_ = {};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const ModelNode& node = model_->nodes[std::size_t(placed[i].node)];
        const ModelPrimitive& primitive = *placed[i].primitive;
        const Mat4& nodeMatrix = nodeMatrices_[std::size_t(placed[i].node)];
        const Mesh& source = *primitive.mesh;
        if (node.skin < 0 || primitive.joints.empty()) {
            // Rigid primitives leave their `skinned_` entry null, which tells `CollectParts` to
            // draw the shared mesh with its node's matrix.
            for (Vec3 v : source.Vertices()) bounds_.Encapsulate(Vec3(nodeMatrix * Vec4(v, 1)));
            continue;
        }
        // Joints bend the mesh in the model's space; it is then drawn without its node's matrix.
        const ModelSkin& skin = model_->skins[std::size_t(node.skin)];
        std::vector<Mat4> joints(skin.joints.size());
        for (std::size_t j = 0; j < joints.size(); ++j) {
            // The inverse bind matrix takes a vertex into the joint's own space, and the joint's
            // current matrix carries it from there to the posed place. Slots of -1 are left unset
            // and must be skipped below.
            if (skin.joints[j] >= 0)
                joints[j] = nodeMatrices_[std::size_t(skin.joints[j])] * skin.inverseBind[j];
        }
        const auto& vertices = source.Vertices();
        const auto& normals = source.Normals();
        std::vector<Vec3> bentVertices(vertices.size());
        std::vector<Vec3> bentNormals(normals.size());
        for (std::size_t v = 0; v < vertices.size(); ++v) {
            Mat4 m(0);
            float total = 0;
            for (int k = 0; k < 4; ++k) {
                float w = primitive.weights[v][k];
                unsigned joint = primitive.joints[v][k];
                if (w <= 0 || joint >= joints.size() || skin.joints[joint] < 0) continue;
                m += joints[joint] * w;
                // Counts only the weights used. With 0.5, 0.3 and an inert 0.2 the total is 0.8,
                // and dividing by it makes the shares 0.625 and 0.375. With nothing used, the
                // vertex follows its node.
                total += w;
            }
            // Weights left out (an inert joint) must not pull the vertex toward the origin.
            m = total > 0 ? m / total : nodeMatrix;
            bentVertices[v] = Vec3(m * Vec4(vertices[v], 1));
            if (v < normals.size()) bentNormals[v] = glm::normalize(Mat3(m) * normals[v]);
            bounds_.Encapsulate(bentVertices[v]);
        }
        MeshRef& bent = skinned_[i];
        // Created once per sub-mesh and then reused; later refreshes replace only vertices and
        // normals, the parts a pose changes.
        if (!bent) {
            bent = std::make_shared<Mesh>();
            bent->name = source.name;
            bent->SetUvs(source.Uvs());
            bent->SetColors(source.Colors());
            bent->SetIndices(source.Indices());
        }
        bent->SetVertices(std::move(bentVertices));
        bent->SetNormals(std::move(bentNormals));
    }
}

sl::Bounds ModelRenderer::LocalBounds() const {
    Refresh();
    return bounds_;
}

void ModelRenderer::CollectParts(const Camera&, std::vector<DrawPart>& out) const {
    if (!model_) return;
    Refresh();
    // Read at each call and kept out of the cached matrices, so moving the object needs no
    // refresh.
    const Mat4& object = GetTransform().LocalToWorld();
    auto placed = model_->PlacedPrimitives();
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (skinned_[i]) {
            out.push_back({skinned_[i], object, i, nullptr});
        } else {
            out.push_back(
                {placed[i].primitive->mesh, object * nodeMatrices_[std::size_t(placed[i].node)], i, nullptr});
        }
    }
}

void ModelRenderer::Describe(TypeInfo<ModelRenderer>& type) {
    type.Base<MaterialRenderer>().Property("model", &ModelRenderer::GetModel,
                                           &ModelRenderer::SetModelKeepingMaterials);
}

}  // namespace sl
