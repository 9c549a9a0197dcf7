/*
 * Turns a glTF file into a `Model` and keeps loaded models by name. `Load` answers from the
 * run-wide cache or failure list first; otherwise it finds the file and passes it to `FromFile`,
 * which converts materials, meshes, nodes, skins and clips through the helpers above it. The
 * helpers read numbers through `ReadFloats` and mirror z as they go, so later code never sees file
 * coordinates. Indices found out of range mostly become -1 or an empty result instead of failing
 * the load. A finished model is then asked for node matrices and placed primitives when it is
 * drawn.
 */
#include "platform/render/model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/render/assets.h"
#include "platform/render/texture.h"
#include "platform/scene/run_wide.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

// Keyed with `std::less<>` so a `string_view` can be looked up without building a string. The
// cache holds one reference to each model, which `ReleaseUnused` counts on.
RunWide<std::map<std::string, ModelRef, std::less<>>> gModels;
// Names whose load failed. Only the presence of a key is tested, so a failure is logged once and
// the file is not tried again.
RunWide<std::map<std::string, bool, std::less<>>> gFailed;

// glTF is right-handed; mirroring z turns it into the engine's frame. Its cameras mirror with it,
// so a face keeps the counter-clockwise turn it shows on screen: triangles are turned round to the
// engine's clockwise front faces.
Vec3 Mirror(Vec3 v) {
    return {v.x, v.y, -v.z};
}
// Mirroring z reverses turns about x and y and leaves those about z alone. A quarter turn about x,
// (0.707, 0, 0, 0.707) in the file's xyzw order, becomes x = -0.707 with w unchanged. The `Quat`
// constructor takes w first, unlike the file.
Quat MirrorRotation(float x, float y, float z, float w) {
    return Quat(w, -x, -y, z);
}
// The mirror is its own inverse, so mirroring on both sides keeps products intact: mirrored A
// times mirrored B equals mirrored AB. That is why each node and each inverse bind matrix can be
// converted alone and still combine correctly down the tree.
Mat4 MirrorMatrix(const Mat4& m) {
    Mat4 s(1);
    s[2][2] = -1;
    return s * m * s;
}

/// Reads an accessor's elements as floats, `width` per element (normalised integers to 0..1).
std::vector<float> ReadFloats(const tinygltf::Model& gltf, int accessorIndex, int width) {
    // Each index is checked before it is followed, and a failed check returns an empty vector.
    // Callers pass -1 for an absent attribute and treat the empty result as "not there".
    std::vector<float> out;
    if (accessorIndex < 0 || accessorIndex >= int(gltf.accessors.size())) return out;
    const tinygltf::Accessor& a = gltf.accessors[std::size_t(accessorIndex)];
    if (a.bufferView < 0 || a.bufferView >= int(gltf.bufferViews.size())) return out;
    const tinygltf::BufferView& view = gltf.bufferViews[std::size_t(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= int(gltf.buffers.size())) return out;
    const std::vector<unsigned char>& data = gltf.buffers[std::size_t(view.buffer)].data;
    int components = tinygltf::GetNumComponentsInType(std::uint32_t(a.type));
    int componentSize = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
    if (components <= 0 || componentSize <= 0) return out;
    // A stride of zero means tightly packed elements. Interleaved data gives its own: with stride
    // 32 and three float triples, the last element ends at 2 * 32 + 12 = 76 bytes past the start,
    // not 96, which is what the check below measures.
    std::size_t stride = view.byteStride ? view.byteStride : std::size_t(components * componentSize);
    std::size_t start = view.byteOffset + a.byteOffset;
    // A damaged file must not make us read past its buffer.
    if (a.count > 0 && start + stride * (a.count - 1) + std::size_t(components * componentSize) > data.size())
        return out;
    // Zero-filled at the asked width, so an element with fewer components leaves zeros in the
    // rest, and one with more has the surplus ignored by the loop bound below.
    out.assign(a.count * std::size_t(width), 0.0f);
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + stride * i;
        for (int c = 0; c < std::min(components, width); ++c) {
            const unsigned char* q = p + c * componentSize;
            float value = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Copied byte by byte because a position in the buffer need not be aligned for
                    // a float; the wider integers below are read the same way.
                    std::memcpy(&value, q, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    value = a.normalized ? float(*q) / 255.0f : float(*q);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s = 0;
                    std::memcpy(&s, q, 2);
                    value = a.normalized ? float(s) / 65535.0f : float(s);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    std::uint32_t u = 0;
                    std::memcpy(&u, q, 4);
                    value = float(u);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_BYTE:
                    // Signed bytes reach one step further down than up: -128 / 127 is about
                    // -1.008, so the result is held at -1. Shorts are treated alike.
                    value = a.normalized
                                ? std::max(float(*reinterpret_cast<const std::int8_t*>(q)) / 127.0f, -1.0f)
                                : float(*reinterpret_cast<const std::int8_t*>(q));
                    break;
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    std::int16_t s = 0;
                    std::memcpy(&s, q, 2);
                    value = a.normalized ? std::max(float(s) / 32767.0f, -1.0f) : float(s);
                    break;
                }
                default:
                    break;
            }
            out[i * std::size_t(width) + std::size_t(c)] = value;
        }
    }
    return out;
}

// Without an index accessor the vertices are used in file order, so the list is simply 0, 1, 2 and
// so on up to the vertex count. An accessor that cannot be read gives an empty list instead, and
// so no triangles.
std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& gltf, int accessorIndex,
                                       std::size_t vertexCount) {
    std::vector<std::uint32_t> indices;
    if (accessorIndex < 0) {
        for (std::size_t i = 0; i < vertexCount; ++i) indices.push_back(std::uint32_t(i));
        return indices;
    }
    for (float f : ReadFloats(gltf, accessorIndex, 1)) indices.push_back(std::uint32_t(f));
    return indices;
}

// Swaps the last two corners of each triangle, so 0, 1, 2 becomes 0, 2, 1. One or two indices left
// over at the end stay as they are; writing the bound as `i + 2 < size` also avoids unsigned
// wrap-around on an empty list.
void TurnTriangles(std::vector<std::uint32_t>& indices) {
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
}

// Follows texture to image and copies the decoded pixels into a four-channel picture. Returns null
// for a missing reference or for pixels that are not 8 bits with at least three channels;
// `MakeMaterial` then leaves the main texture unset.
std::shared_ptr<Texture2D> MakeTexture(const tinygltf::Model& gltf, int textureIndex) {
    if (textureIndex < 0 || textureIndex >= int(gltf.textures.size())) return nullptr;
    int source = gltf.textures[std::size_t(textureIndex)].source;
    if (source < 0 || source >= int(gltf.images.size())) return nullptr;
    const tinygltf::Image& picture = gltf.images[std::size_t(source)];
    if (picture.width <= 0 || picture.height <= 0 || picture.bits != 8 || picture.component < 3)
        return nullptr;
    // The copy below trusts width, height and channel count, so the pixel data must cover them: a
    // 4 by 2 picture with three channels needs 24 bytes.
    if (picture.image.size() <
        std::size_t(picture.width) * std::size_t(picture.height) * std::size_t(picture.component))
        return nullptr;
    Image image(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        // Files keep the top row first; the engine keeps the bottom row first.
        int fileRow = picture.height - 1 - y;
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p =
                &picture.image[(std::size_t(fileRow) * std::size_t(picture.width) + std::size_t(x)) *
                               std::size_t(picture.component)];
            std::uint8_t* q = &image.rgba[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 4];
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            // Pictures without a fourth channel become fully opaque.
            q[3] = picture.component == 4 ? p[3] : 255;
        }
    }
    auto texture = std::make_shared<Texture2D>(std::move(image));
    texture->name = picture.name.empty() ? picture.uri : picture.name;
    return texture;
}

// The alpha mode picks the shader, with the opaque one as the default for any mode other than
// BLEND or MASK. The shader is chosen first because the properties are then set on the material
// created from it.
MaterialRef MakeMaterial(const tinygltf::Model& gltf, const tinygltf::Material& m) {
    const char* shader = "Sightline/Lit";
    if (m.alphaMode == "BLEND") shader = "Sightline/Transparent";
    if (m.alphaMode == "MASK") shader = "Sightline/LitCutout";
    MaterialRef material = Material::Create(shader);
    material->name = m.name;
    const auto& pbr = m.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4) {
        material->SetMainColor({float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                                float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3])});
    }
    if (auto texture = MakeTexture(gltf, pbr.baseColorTexture.index)) material->SetMainTexture(texture);
    // The file stores roughness and the shader takes its opposite, so a roughness of 0.3 becomes a
    // glossiness of 0.7.
    material->SetFloat("_Glossiness", float(1 - pbr.roughnessFactor));
    if (m.alphaMode == "MASK") material->SetFloat("_Cutoff", float(m.alphaCutoff));
    if (m.emissiveFactor.size() == 3) {
        material->SetColor("_EmissionColor", {float(m.emissiveFactor[0]), float(m.emissiveFactor[1]),
                                              float(m.emissiveFactor[2]), 1});
    }
    return material;
}

// Positions decide the vertex count. Every other attribute is used only when it has exactly that
// many elements, so a short or unreadable one is dropped rather than leaving vertices with
// mismatched data.
ModelPrimitive MakePrimitive(const tinygltf::Model& gltf, const tinygltf::Primitive& p,
                             const std::string& name) {
    ModelPrimitive out;
    out.material = p.material;
    // Gives -1 for an attribute the primitive lacks, which `ReadFloats` answers with an empty
    // vector.
    auto attribute = [&](const char* key) {
        auto it = p.attributes.find(key);
        return it == p.attributes.end() ? -1 : it->second;
    };
    std::vector<float> positions = ReadFloats(gltf, attribute("POSITION"), 3);
    std::vector<float> normals = ReadFloats(gltf, attribute("NORMAL"), 3);
    std::vector<float> uvs = ReadFloats(gltf, attribute("TEXCOORD_0"), 2);
    std::vector<float> colors = ReadFloats(gltf, attribute("COLOR_0"), 4);
    std::vector<float> joints = ReadFloats(gltf, attribute("JOINTS_0"), 4);
    std::vector<float> weights = ReadFloats(gltf, attribute("WEIGHTS_0"), 4);
    std::size_t count = positions.size() / 3;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    std::vector<Vec3> v(count);
    for (std::size_t i = 0; i < count; ++i)
        v[i] = Mirror({positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]});
    mesh->SetVertices(std::move(v));
    if (normals.size() == count * 3) {
        std::vector<Vec3> n(count);
        for (std::size_t i = 0; i < count; ++i)
            n[i] = Mirror({normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]});
        mesh->SetNormals(std::move(n));
    }
    if (uvs.size() == count * 2) {
        std::vector<Vec2> t(count);
        // Texture rows are flipped by `MakeTexture`, so v must flip with them: v = 0, the top of
        // the file's picture, becomes 1.
        for (std::size_t i = 0; i < count; ++i) t[i] = {uvs[i * 2], 1 - uvs[i * 2 + 1]};
        mesh->SetUvs(std::move(t));
    }
    if (colors.size() == count * 4) {
        std::vector<Vec4> c(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Three-component colours leave alpha at the zero ReadFloats filled in.
            bool rgb = gltf.accessors[std::size_t(attribute("COLOR_0"))].type == TINYGLTF_TYPE_VEC3;
            c[i] = {colors[i * 4], colors[i * 4 + 1], colors[i * 4 + 2], rgb ? 1.0f : colors[i * 4 + 3]};
        }
        mesh->SetColors(std::move(c));
    }
    std::vector<std::uint32_t> indices = ReadIndices(gltf, p.indices, count);
    TurnTriangles(indices);
    mesh->SetIndices(std::move(indices));
    // Must follow the vertices and the turned indices, so that the normals are worked out from
    // triangles already in the engine's frame and winding.
    if (normals.size() != count * 3) mesh->RecalculateNormals();
    // Joints and weights are kept together or not at all. When both stay empty, `ModelRenderer`
    // draws the primitive rigidly with its node, even if that node names a skin.
    if (joints.size() == count * 4 && weights.size() == count * 4) {
        out.joints.resize(count);
        out.weights.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            out.joints[i] =
                glm::uvec4(joints[i * 4], joints[i * 4 + 1], joints[i * 4 + 2], joints[i * 4 + 3]);
            out.weights[i] = {weights[i * 4], weights[i * 4 + 1], weights[i * 4 + 2], weights[i * 4 + 3]};
        }
    }
    out.mesh = std::move(mesh);
    return out;
}

// A node gives either a whole matrix or separate parts, and the matrix wins when present. Parts
// that are absent keep the `NodePose` defaults, which amount to no movement, turn or scaling.
NodePose MakeRest(const tinygltf::Node& n) {
    NodePose pose;
    if (n.matrix.size() == 16) {
        Mat4 m;
        // The sixteen numbers come column by column, which is also how `Mat4` is indexed: number
        // 13 lands in `m[3][1]`, the y of the translation.
        for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = float(n.matrix[std::size_t(i)]);
        m = MirrorMatrix(m);
        pose.position = Vec3(m[3]);
        // The length of each column is the scale along that axis. The columns are divided by it
        // before `quat_cast`, which expects a pure rotation.
        pose.scale = {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
        Mat3 r(Vec3(m[0]) / pose.scale.x, Vec3(m[1]) / pose.scale.y, Vec3(m[2]) / pose.scale.z);
        pose.rotation = glm::quat_cast(r);
        return pose;
    }
    if (n.translation.size() == 3)
        pose.position = Mirror({float(n.translation[0]), float(n.translation[1]), float(n.translation[2])});
    if (n.rotation.size() == 4)
        pose.rotation = MirrorRotation(float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]),
                                       float(n.rotation[3]));
    // Scale needs no mirroring: negating z on both sides of a diagonal matrix cancels out.
    if (n.scale.size() == 3) pose.scale = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
    return pose;
}

// Converts each channel on its own and skips those that cannot be played, so one bad channel does
// not cost the whole clip.
ModelAnimation MakeAnimation(const tinygltf::Model& gltf, const tinygltf::Animation& a) {
    ModelAnimation clip;
    clip.name = a.name;
    for (const tinygltf::AnimationChannel& c : a.channels) {
        if (c.sampler < 0 || c.sampler >= int(a.samplers.size())) continue;
        const tinygltf::AnimationSampler& s = a.samplers[std::size_t(c.sampler)];
        AnimationChannel channel;
        channel.node = c.target_node;
        if (c.target_path == "translation")
            channel.path = AnimationPath::Translation;
        else if (c.target_path == "rotation")
            channel.path = AnimationPath::Rotation;
        else if (c.target_path == "scale")
            channel.path = AnimationPath::Scale;
        else
            continue;  // morph weights are not drawn
        // Anything other than these two names keeps the channel's default, linear.
        if (s.interpolation == "STEP") channel.interpolation = AnimationInterpolation::Step;
        if (s.interpolation == "CUBICSPLINE") channel.interpolation = AnimationInterpolation::CubicSpline;
        channel.times = ReadFloats(gltf, s.input, 1);
        int width = channel.path == AnimationPath::Rotation ? 4 : 3;
        std::vector<float> raw = ReadFloats(gltf, s.output, width);
        // Cubic spline tangents pass through the same conversion as the values between them. This
        // is right because mirroring only changes signs. The bound takes whole groups of `width`
        // numbers.
        for (std::size_t i = 0; i + std::size_t(width) <= raw.size(); i += std::size_t(width)) {
            if (channel.path == AnimationPath::Rotation) {
                Quat q = MirrorRotation(raw[i], raw[i + 1], raw[i + 2], raw[i + 3]);
                // Stored as xyzw, the order `AnimationChannel` promises, not the w-first order of
                // the `Quat` constructor.
                channel.values.emplace_back(q.x, q.y, q.z, q.w);
            } else if (channel.path == AnimationPath::Translation) {
                channel.values.emplace_back(Mirror({raw[i], raw[i + 1], raw[i + 2]}), 0);
            } else {
                channel.values.emplace_back(raw[i], raw[i + 1], raw[i + 2], 0);
            }
        }
        // Cubic splines hold three values a key, so 5 times must come with 15 values; the other
        // kinds need 5. A channel that does not match is dropped, so a player can index values
        // from the key number.
        std::size_t perKey = channel.interpolation == AnimationInterpolation::CubicSpline ? 3 : 1;
        if (channel.times.empty() || channel.values.size() != channel.times.size() * perKey) continue;
        // The clip lasts as long as its longest channel, taking the last key as that channel's
        // end.
        clip.length = std::max(clip.length, channel.times.back());
        clip.channels.push_back(std::move(channel));
    }
    return clip;
}

}  // namespace

// Scaling the columns of the rotation matrix gives rotation times scale, so a point is scaled
// first, then turned, then moved. `MakeRest` takes matrices apart on the same assumption.
Mat4 NodePose::Matrix() const {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1);
    return m;
}

std::shared_ptr<Model> Model::FromFile(const std::filesystem::path& path, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string warning;
    // Only the exact extension ".glb" selects the binary reader; every other file is read as text
    // glTF.
    bool binary = path.extension() == ".glb";
    bool ok = binary ? loader.LoadBinaryFromFile(&gltf, &error, &warning, path.string())
                     : loader.LoadASCIIFromFile(&gltf, &error, &warning, path.string());
    if (!ok) {
        if (error.empty()) error = "cannot be read";
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    // Kept in file order, so that the primitives' material numbers work as indices. Materials must
    // also come before the meshes, which check their numbers against this list.
    for (const tinygltf::Material& m : gltf.materials) model->materials.push_back(MakeMaterial(gltf, m));
    for (const tinygltf::Mesh& m : gltf.meshes) {
        ModelMesh mesh;
        mesh.name = m.name;
        for (const tinygltf::Primitive& p : m.primitives) {
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
                continue;  // points and lines are not drawn
            mesh.primitives.push_back(MakePrimitive(gltf, p, m.name));
            // Users of a primitive test only for a negative material before indexing, so a number
            // past the end is turned into -1 here.
            if (mesh.primitives.back().material >= int(model->materials.size()))
                mesh.primitives.back().material = -1;
        }
        model->meshes.push_back(std::move(mesh));
    }
    // Sized before the loop because a node writes itself as parent into its children, which may
    // come later in the list.
    model->nodes.resize(gltf.nodes.size());
    for (std::size_t i = 0; i < gltf.nodes.size(); ++i) {
        const tinygltf::Node& n = gltf.nodes[i];
        ModelNode& node = model->nodes[i];
        node.name = n.name;
        node.rest = MakeRest(n);
        node.mesh = n.mesh < int(model->meshes.size()) ? n.mesh : -1;
        node.skin = n.skin < int(gltf.skins.size()) ? n.skin : -1;
        for (int child : n.children) {
            // A child listed twice or a cycle would make the tree loop for ever.
            if (child < 0 || child >= int(gltf.nodes.size()) ||
                model->nodes[std::size_t(child)].parent >= 0 || child == int(i))
                continue;
            // The first node to list a child keeps it; later claims are passed over by the parent
            // test above.
            node.children.push_back(child);
            model->nodes[std::size_t(child)].parent = int(i);
        }
    }
    // Runs once all parents are known. In a longer cycle such as 0 to 1 to 0 each node has a
    // parent, so none becomes a root and walks from the roots never enter it.
    for (std::size_t i = 0; i < model->nodes.size(); ++i) {
        if (model->nodes[i].parent < 0) model->roots.push_back(int(i));
    }
    for (const tinygltf::Skin& s : gltf.skins) {
        ModelSkin skin;
        skin.name = s.name;
        skin.joints = s.joints;
        std::vector<float> matrices = ReadFloats(gltf, s.inverseBindMatrices, 16);
        for (std::size_t j = 0; j < skin.joints.size(); ++j) {
            Mat4 m(1);
            // Without inverse bind matrices, or with too few, the remaining joints get the
            // identity, so `inverseBind` has one entry per joint slot whatever the file holds.
            if (matrices.size() >= (j + 1) * 16) {
                for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = matrices[j * 16 + std::size_t(k)];
            }
            skin.inverseBind.push_back(MirrorMatrix(m));
        }
        // A joint naming no node keeps its slot, inert: the primitives' joint numbers and the
        // matrices are by slot, so dropping it would pair every later joint with the wrong ones.
        for (int& joint : skin.joints) {
            if (joint < 0 || joint >= int(model->nodes.size())) joint = -1;
        }
        model->skins.push_back(std::move(skin));
    }
    for (const tinygltf::Animation& a : gltf.animations) model->animations.push_back(MakeAnimation(gltf, a));
    return model;
}

namespace {
std::optional<std::filesystem::path> FindModel(std::string_view name) {
    return RenderAssets::Find("Models", name, {".gltf", ".glb"});
}
}  // namespace

// Does not consult the failed names: a file that is found but could not be read still counts as
// existing.
bool Model::Exists(std::string_view name) {
    return gModels->contains(name) || FindModel(name).has_value();
}

// A count of one means only the cache's own reference is left. Names that failed to load stay
// recorded.
std::size_t Model::ReleaseUnused() {
    return std::erase_if(*gModels, [](const auto& entry) { return entry.second.use_count() == 1; });
}

// Looks in the cache, then among the failures, and only then at the files. A null result covers
// both a missing and an unreadable model; the log tells them apart.
ModelRef Model::Load(std::string_view name) {
    auto found = gModels->find(name);
    if (found != gModels->end()) return found->second;
    if (gFailed->contains(name)) return nullptr;
    auto path = FindModel(name);
    std::string error;
    std::shared_ptr<Model> model = path ? FromFile(*path, error) : nullptr;
    if (!model) {
        if (path)
            log::Warn("model \"{}\" cannot be read: {}", name, error);
        else
            log::Warn("model \"{}\" is missing", name);
        (*gFailed)[std::string(name)] = true;
        return nullptr;
    }
    // Set while the model can still be changed, since it is shared as const afterwards. This is
    // the name `FieldCodec` writes back to level data.
    model->name = std::string(name);
    (*gModels)[std::string(name)] = model;
    return model;
}

std::vector<NodePose> Model::RestPose() const {
    std::vector<NodePose> pose;
    pose.reserve(nodes.size());
    for (const ModelNode& n : nodes) pose.push_back(n.rest);
    return pose;
}

// With duplicate names the first clip wins. The pointer leads into the model's own list, so the
// caller must keep the model alive while using it.
const ModelAnimation* Model::FindAnimation(std::string_view clip) const {
    for (const ModelAnimation& a : animations) {
        if (a.name == clip) return &a;
    }
    return nullptr;
}

std::vector<Mat4> Model::NodeMatrices(const std::vector<NodePose>& pose) const {
    // Nodes that no root leads to keep this identity matrix.
    std::vector<Mat4> world(nodes.size(), Mat4(1));
    // Parents first: walk down from the roots.
    std::vector<int> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        const ModelNode& n = nodes[std::size_t(i)];
        // A pose shorter than the node list is allowed; the nodes it does not reach stand in their
        // rest pose.
        Mat4 local = std::size_t(i) < pose.size() ? pose[std::size_t(i)].Matrix() : n.rest.Matrix();
        // The parent's matrix is ready by now, because a node is pushed only after its parent has
        // been worked out.
        world[std::size_t(i)] = n.parent >= 0 ? world[std::size_t(n.parent)] * local : local;
        // Pushed in reverse so they are popped in order: for children 3 and 5, 5 goes on first and
        // 3 is taken next.
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) stack.push_back(*it);
    }
    return world;
}

// A mesh used by several nodes appears once for each: two primitives on nodes 0 and 4 give four
// entries. The position in this list is the sub-mesh number that materials and bent meshes are
// matched by, so its order must stay stable. The pointers hold only while the model lives.
std::vector<Model::Placed> Model::PlacedPrimitives() const {
    std::vector<Placed> out;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        int mesh = nodes[i].mesh;
        if (mesh < 0) continue;
        for (const ModelPrimitive& p : meshes[std::size_t(mesh)].primitives) out.push_back({int(i), &p});
    }
    return out;
}

// Only a value of the wrong type fails the read, and then `out` is left alone. A name that
// `CheckAsset` rejects, or a model that does not load, gives null and still succeeds.
bool FieldCodec<ModelRef>::Read(const Value& v, ModelRef& out, FieldReader& r) {
    if (v.IsNull()) {
        out = nullptr;
        return true;
    }
    if (!v.IsString()) return r.Error("expected a model name or null"), false;
    if (!r.CheckAsset("model", v.AsString())) {
        out = nullptr;
        return true;
    }
    out = Model::Load(v.AsString());
    return true;
}

Value FieldCodec<ModelRef>::Write(const ModelRef& model) {
    if (!model) return nullptr;
    return model->name;
}

}  // namespace sl
