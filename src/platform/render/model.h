#pragma once
/// Models from glTF 2.0 files in the content's "Models" folder: meshes with their materials and
/// pictures, the node tree, skins and animation clips. Everything is turned into the engine's
/// left-handed frame as it loads (z mirrored), so node poses and clips read like the engine's own.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/types.h"
#include "platform/render/material.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/mesh.h"

namespace sl {

/// A node's placement relative to its parent.
struct NodePose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    Mat4 Matrix() const;
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    NodePose rest;
    /// Index into `Model::meshes`, or -1.
    int mesh = -1;
    /// Index into `Model::skins`, or -1.
    int skin = -1;
};

/// One drawable piece (a glTF primitive) with the material it uses.
struct ModelPrimitive {
    MeshRef mesh;
    /// Index into `Model::materials`, or -1 for the engine's default.
    int material = -1;
    /// Per vertex, when skinned: four joint slots of the node's skin and their weights.
    std::vector<glm::uvec4> joints;
    std::vector<Vec4> weights;
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

struct ModelSkin {
    std::string name;
    /// Node indices by joint slot; -1 for a slot whose node the file lacks, which moves nothing.
    std::vector<int> joints;
    /// One per joint slot.
    std::vector<Mat4> inverseBind;
};

enum class AnimationPath { Translation, Rotation, Scale };
enum class AnimationInterpolation { Linear, Step, CubicSpline };

/// Keys for one property of one node. Values hold xyz (translation, scale) or a rotation as xyzw;
/// cubic spline keys come as in-tangent, value, out-tangent triples.
struct AnimationChannel {
    int node = -1;
    AnimationPath path = AnimationPath::Translation;
    AnimationInterpolation interpolation = AnimationInterpolation::Linear;
    std::vector<float> times;
    std::vector<Vec4> values;
};

struct ModelAnimation {
    std::string name;
    float length = 0;
    std::vector<AnimationChannel> channels;
};

class Model;
using ModelRef = std::shared_ptr<const Model>;

class Model {
public:
    std::string name;
    std::vector<ModelNode> nodes;
    /// Nodes without a parent, in the scene's order.
    std::vector<int> roots;
    std::vector<ModelMesh> meshes;
    std::vector<MaterialRef> materials;
    std::vector<ModelSkin> skins;
    std::vector<ModelAnimation> animations;

    /// The shared model "Models/<name>.gltf" or ".glb"; none, logged by name, when it is missing or
    /// cannot be read. Each name is read once a run.
    static ModelRef Load(std::string_view name);
    /// Whether the content holds a model of that name (nothing is loaded or logged).
    static bool Exists(std::string_view name);
    /// Drops the loaded models that nothing but this cache holds (a later `Load` reads the file
    /// again); returns how many.
    static std::size_t ReleaseUnused();
    /// Reads a file; none with `error` set when it cannot.
    static std::shared_ptr<Model> FromFile(const std::filesystem::path& path, std::string& error);

    /// The rest pose of every node.
    std::vector<NodePose> RestPose() const;
    /// The clip of that name, or none.
    const ModelAnimation* FindAnimation(std::string_view clip) const;
    /// Model-space matrices of every node for `pose`.
    std::vector<Mat4> NodeMatrices(const std::vector<NodePose>& pose) const;
    /// Primitives in node order, each with its node; the order `ModelRenderer` numbers sub-meshes in.
    struct Placed {
        int node;
        const ModelPrimitive* primitive;
    };
    std::vector<Placed> PlacedPrimitives() const;
};

/// Models in level data are named files of the content's "Models" folder.
template <>
struct FieldCodec<ModelRef> {
    static bool Read(const Value& v, ModelRef& out, FieldReader& r);
    static Value Write(const ModelRef& model);
    static void Remap(ModelRef&, const RefRemap&) {}
};

}  // namespace sl
