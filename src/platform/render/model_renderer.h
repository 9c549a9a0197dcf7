#pragma once
/// Draws a model at its object: every node's meshes in the current pose, skinned meshes bent by
/// their joints. The animation module sets the pose; without one the model stands in its rest pose.

#include <vector>

#include "platform/render/material_list.h"
#include "platform/render/model.h"

namespace sl {

class ModelRenderer final : public MaterialRenderer {
public:
    const ModelRef& GetModel() const { return model_; }
    /// Takes the model's materials as the shared ones (one per primitive) and its rest pose.
    void SetModel(ModelRef model);

    /// Local placement of each model node; change through `SetPose` or `MutablePose`.
    const std::vector<NodePose>& Pose() const { return pose_; }
    void SetPose(std::vector<NodePose> pose);
    /// For writing in place; the next draw takes the change.
    std::vector<NodePose>& MutablePose();
    /// The model node's matrix in world space for the current pose; the object's own without it.
    Mat4 NodeToWorld(int node) const;

    sl::Bounds LocalBounds() const override;
    void CollectParts(const Camera& camera, std::vector<DrawPart>& out) const override;

    static void Describe(TypeInfo<ModelRenderer>& type);

private:
    /// Level data and clones: materials given beside the model stay, whichever key comes first;
    /// while the list is the old model's own, the new model's own replace it.
    void SetModelKeepingMaterials(ModelRef model);
    void Refresh() const;

    ModelRef model_;
    std::vector<NodePose> pose_;
    mutable std::uint64_t poseVersion_ = 1;
    mutable std::uint64_t builtVersion_ = 0;
    mutable std::vector<Mat4> nodeMatrices_;
    /// Bent copies of skinned primitives, by sub-mesh.
    mutable std::vector<MeshRef> skinned_;
    mutable sl::Bounds bounds_;
};

}  // namespace sl
