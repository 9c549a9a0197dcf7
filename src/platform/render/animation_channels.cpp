#include "platform/render/animation_channels.h"

#include <algorithm>
#include <charconv>

#include "platform/animation/animation_library.h"
#include "platform/animation/pose.h"
#include "platform/render/material_list.h"
#include "platform/render/model.h"
#include "platform/render/model_renderer.h"
#include "platform/scene/scene_object.h"

namespace sl {
namespace {

/// The node that a track's node text names: "#<index>" or the first node of that name.
int FindNode(const Model& model, std::string_view node) {
    if (node.starts_with('#')) {
        int index = -1;
        auto [end, error] = std::from_chars(node.data() + 1, node.data() + node.size(), index);
        bool whole = error == std::errc() && end == node.data() + node.size();
        return whole && index >= 0 && index < int(model.nodes.size()) ? index : -1;
    }
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        if (model.nodes[i].name == node) return int(i);
    }
    return -1;
}

/// How a clip names a model's node: by name where that is the node's alone, so a clip also fits
/// another model of the same skeleton; else by index.
std::string NodeText(const Model& model, int node) {
    const std::string& name = model.nodes[std::size_t(node)].name;
    auto same = [&](const ModelNode& n) { return n.name == name; };
    if (!name.empty() && !name.starts_with('#') &&
        std::count_if(model.nodes.begin(), model.nodes.end(), same) == 1)
        return name;
    return "#" + std::to_string(node);
}

ClipRef MakeClip(const Model& model, const ModelAnimation& animation, std::string_view name) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::string(name);
    for (const AnimationChannel& c : animation.channels) {
        if (c.node < 0 || c.node >= int(model.nodes.size())) continue;
        PropertyKind kind = c.path == AnimationPath::Translation ? PropertyKind::NodePosition
                            : c.path == AnimationPath::Rotation  ? PropertyKind::NodeRotation
                                                                 : PropertyKind::NodeScale;
        const int width = FixedWidth(kind);
        std::vector<Vec4> keys = c.values;
        if (kind == PropertyKind::NodeRotation) {
            // q and -q are one turn, but keys on opposite sides blend the long way round: each key
            // (with its tangents) is put on its predecessor's side.
            const bool cubic = c.interpolation == AnimationInterpolation::CubicSpline;
            const std::size_t stride = cubic ? 3 : 1, value = cubic ? 1 : 0;
            for (std::size_t k = stride; k + stride <= keys.size(); k += stride) {
                if (glm::dot(keys[k - stride + value], keys[k + value]) >= 0) continue;
                for (std::size_t j = k; j < k + stride; ++j) keys[j] = -keys[j];
            }
        }
        std::vector<float> values;
        for (const Vec4& v : keys) values.insert(values.end(), &v.x, &v.x + width);
        KeyInterpolation interpolation =
            c.interpolation == AnimationInterpolation::Step          ? KeyInterpolation::Step
            : c.interpolation == AnimationInterpolation::CubicSpline ? KeyInterpolation::CubicSpline
                                                                     : KeyInterpolation::Linear;
        clip->AddChannel({"", kind, {}, NodeText(model, c.node)}, c.times, values, width, interpolation);
    }
    clip->length = std::max(clip->length, animation.length);
    return clip;
}

/// "<model>/<clip>": model names may hold folders, so every split is tried, the longest model
/// name first.
ClipRef ModelClip(std::string_view name) {
    for (std::size_t slash = name.rfind('/'); slash != std::string_view::npos && slash > 0;
         slash = name.rfind('/', slash - 1)) {
        std::string_view modelName = name.substr(0, slash);
        if (!Model::Exists(modelName)) continue;
        ModelRef model = Model::Load(modelName);
        const ModelAnimation* animation = model ? model->FindAnimation(name.substr(slash + 1)) : nullptr;
        if (animation) return MakeClip(*model, *animation, name);
    }
    return nullptr;
}

ModelRenderer* DrawnModel(SceneObject& object) {
    ModelRenderer* renderer = object.GetComponent<ModelRenderer>();
    return renderer && renderer->GetModel() ? renderer : nullptr;
}

/// Material values are read from the renderer's first material and written to its own copy of
/// it, so that other users of the shared material stay as they are.
MaterialChannel MakeMaterialChannel() {
    MaterialChannel channel;
    channel.read = [](SceneObject& object, std::string_view property, std::span<float> out) {
        Renderer* renderer = object.GetComponent<Renderer>();
        if (!renderer) return false;
        // A mesh renderer without a list draws with the default material.
        MaterialList* list = MaterialsOf(*renderer);
        if (!list && !dynamic_cast<MeshRenderer*>(renderer)) return false;
        MaterialRef material = list ? list->SharedMaterial() : DefaultMaterial();
        if (!material || !material->HasProperty(property)) return false;
        if (out.size() == 1) {
            out[0] = material->GetFloat(property);
        } else {
            Vec4 v = material->GetVector(property);
            std::copy_n(&v.x, std::min<std::size_t>(out.size(), 4), out.begin());
        }
        return true;
    };
    channel.write = [](SceneObject& object, std::string_view property, std::span<const float> values) {
        Renderer* renderer = object.GetComponent<Renderer>();
        MaterialList* list = renderer ? MaterialsMadeFor(*renderer) : nullptr;
        MaterialRef material = list ? list->Material() : nullptr;
        if (!material) return;
        if (values.size() == 1) {
            if (material->GetFloat(property) != values[0]) material->SetFloat(property, values[0]);
            return;
        }
        // A track of fewer numbers than the vector leaves the rest as they are.
        Vec4 v = material->GetVector(property);
        Vec4 was = v;
        std::copy_n(values.begin(), std::min<std::size_t>(values.size(), 4), &v.x);
        if (v != was) material->SetVector(property, v);
    };
    return channel;
}

}  // namespace

void ConnectAnimation(AnimationLibrary& library) {
    SetMaterialChannel(MakeMaterialChannel());
    ModelNodeChannel channel;
    channel.find = [](SceneObject& object, std::string_view node, PropertyKind part, std::span<float> out) {
        ModelRenderer* renderer = DrawnModel(object);
        int index = renderer ? FindNode(*renderer->GetModel(), node) : -1;
        if (index < 0 || std::size_t(index) >= renderer->Pose().size()) return -1;
        const NodePose& pose = renderer->Pose()[std::size_t(index)];
        if (part == PropertyKind::NodeRotation) {
            out[0] = pose.rotation.x, out[1] = pose.rotation.y, out[2] = pose.rotation.z,
            out[3] = pose.rotation.w;
        } else {
            Vec3 v = part == PropertyKind::NodePosition ? pose.position : pose.scale;
            out[0] = v.x, out[1] = v.y, out[2] = v.z;
        }
        return index;
    };
    channel.write = [](SceneObject& object, int node, PropertyKind part, std::span<const float> values) {
        ModelRenderer* renderer = DrawnModel(object);
        if (!renderer || node < 0 || std::size_t(node) >= renderer->Pose().size()) return;
        const NodePose& now = renderer->Pose()[std::size_t(node)];
        // An unchanged pose is not touched, so a held clip does not bend its skins again each frame.
        if (part == PropertyKind::NodeRotation) {
            Quat q(values[3], values[0], values[1], values[2]);
            if (now.rotation != q) renderer->MutablePose()[std::size_t(node)].rotation = q;
        } else {
            Vec3 v(values[0], values[1], values[2]);
            if (part == PropertyKind::NodePosition && now.position != v)
                renderer->MutablePose()[std::size_t(node)].position = v;
            if (part == PropertyKind::NodeScale && now.scale != v)
                renderer->MutablePose()[std::size_t(node)].scale = v;
        }
    };
    SetModelNodeChannel(std::move(channel));
    library.SetClipProvider(ModelClip);
}

}  // namespace sl
