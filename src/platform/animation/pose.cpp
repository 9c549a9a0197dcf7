/*
 * Samples clips, mixes them by weight and by layer, and writes the result to transforms,
 * materials, model nodes and component fields at or below a root object. Each animated value has
 * one Binding, shared by the clips that drive it, which holds the value found when it was bound,
 * the running sum of the current layer and the pose so far. After Reset and Bind, a pose is made
 * by BeginPose, then BeginLayer, Add for each clip and EndLayer for each layer, and last Apply.
 * With root motion on, the root's own position and rotation are left out of this, and RootMotion
 * gives a clip's movement between two times instead.
 */
#include "platform/animation/pose.h"

#include <algorithm>
#include <cmath>

#include "platform/math/rotation.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

using Numbers = std::array<float, 4>;

MaterialChannel& Channel() {
    // Process-wide like the drawing module it speaks for, which outlives any one run.
    static MaterialChannel channel;
    return channel;
}

// Made on first use, so setting it from another file does not depend on the order in which statics
// are built.
ModelNodeChannel& NodeChannel() {
    static ModelNodeChannel channel;
    return channel;
}

/// Writes of animated settings report problems against the object they drive.
class WriteReader final : public FieldReader {
public:
    // Keeps references only, which is enough because Apply makes one for a single field write.
    WriteReader(const SceneObject& object, const AnimatedProperty& property)
        : object_(object), property_(property) {}
    void Error(std::string_view message) override {
        log::Error("{}: animating {}: {}", object_.Path(), property_.Text(), message);
    }
    void ResolveLater(std::string, std::function<std::optional<std::string>(SceneObject*)>) override {
        Error("a reference cannot be animated");
    }
    // FromNumbers produces flags, numbers and lists of numbers but no texts, so there is no layer
    // name to look up.
    std::optional<int> LayerIndex(std::string_view) override { return std::nullopt; }
    std::string LayerName(int index) override { return std::to_string(index); }

private:
    const SceneObject& object_;
    const AnimatedProperty& property_;
};

/// Numbers of a setting's value: a number, a flag or a list of up to four numbers; 0 otherwise.
int ToNumbers(const Value& v, Numbers& out) {
    // The comma stores the number first and then returns 1 as the width.
    if (v.IsNumber()) return out[0] = float(v.AsNumber()), 1;
    if (v.IsBool()) return out[0] = v.AsBool() ? 1.0f : 0.0f, 1;
    if (!v.IsArray() || v.AsArray().empty() || v.AsArray().size() > 4) return 0;
    for (std::size_t i = 0; i < v.AsArray().size(); ++i) {
        // Earlier slots may already be written by now, so a caller must go by the returned width,
        // not by `out`.
        if (!v.AsArray()[i].IsNumber()) return 0;
        out[i] = float(v.AsArray()[i].AsNumber());
    }
    return int(v.AsArray().size());
}

/// A value of the same shape as `shape` holding `n`: flags are on from one half up.
Value FromNumbers(const Value& shape, const Numbers& n, int width) {
    if (shape.IsBool()) return n[0] >= 0.5f;
    if (shape.IsNumber()) return n[0];
    Value::Array a;
    for (int i = 0; i < width; ++i) a.emplace_back(n[i]);
    return a;
}

Numbers FromQuat(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat ToQuat(const Numbers& n) {
    // Here w is stored last, while the glm constructor takes it first.
    Quat q(n[3], n[0], n[1], n[2]);
    // Weighted sums of quaternions are not of unit length, so they are scaled back: {0, 0, 0, 2}
    // becomes {0, 0, 0, 1}. A sum that cancels to zero has no direction and gives the identity.
    float len = glm::length(q);
    return len > 0 ? q / len : IdentityQuat();
}

float Dot4(const Numbers& a, const Numbers& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

bool IsRotation(PropertyKind kind) {
    return kind == PropertyKind::Rotation || kind == PropertyKind::EulerAngles;
}

/// Values held as quaternions, which blend on one side and are kept whole.
bool IsQuaternion(PropertyKind kind) {
    return kind == PropertyKind::Rotation || kind == PropertyKind::NodeRotation;
}

/// One track's value at `time`, rotations given as quaternions.
int SampleTrack(const ClipTrack& track, float time, Numbers& out) {
    track.Sample(time, out);
    // An Euler track has three curves but is bound as a rotation of width 4. Converting at this
    // point lets the mixing code see quaternions alone.
    if (track.target.kind == PropertyKind::EulerAngles) {
        out = FromQuat(FromEuler({out[0], out[1], out[2]}));
        return 4;
    }
    return int(track.curves.size());
}

}  // namespace

// Must be set before clips are bound, since a material track without a channel binds to nothing.
// Apply asks for the channel again each time, so a later replacement is used by existing bindings
// too.
void SetMaterialChannel(MaterialChannel channel) {
    Channel() = std::move(channel);
}

// Bindings keep the node indices found by the channel that was set when they were made, so a
// replacement has to understand the same indices.
void SetModelNodeChannel(ModelNodeChannel channel) {
    NodeChannel() = std::move(channel);
}

// One animated value and its mixing state. Of each array, the first `width` numbers are in use.
struct PoseBinding::Binding {
    AnimatedProperty key;  // Euler tracks bind as rotations
    Ref<SceneObject> object;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    int node = -1;  // the model node of a node kind
    // The field's value as it was when bound; it tells FromNumbers whether to write back a flag, a
    // number or a list.
    Value shape;
    int width = 0;
    // Read once at binding and not refreshed. Every pose starts from it, and it fills the share
    // that a layer's clips leave open.
    Numbers rest{};
    // Weighted sum of the clips added in this layer, not yet divided by `layerWeight`.
    Numbers layer{};
    float layerWeight = 0;
    Numbers pose{};
};

// Defined here, where Binding is a complete type, as destroying and moving the list of bindings
// requires.
PoseBinding::PoseBinding() = default;
PoseBinding::~PoseBinding() = default;
PoseBinding::PoseBinding(PoseBinding&&) noexcept = default;
PoseBinding& PoseBinding::operator=(PoseBinding&&) noexcept = default;

std::size_t PoseBinding::Count() const {
    return bindings_.size();
}

// Forgets clips as well as bindings, so clips must be bound again, and rest values are then read
// anew from the new root.
void PoseBinding::Reset(SceneObject& root) {
    root_ = Ref<SceneObject>(root);
    bindings_.clear();
    clips_.clear();
}

// Clips are told apart by address, not by name. The pointer returned goes into clips_, so it holds
// only until the next Bind or Reset.
const PoseBinding::ClipMap* PoseBinding::MapOf(const AnimationClip& clip) const {
    for (const ClipMap& m : clips_) {
        if (m.clip.get() == &clip) return &m;
    }
    return nullptr;
}

void PoseBinding::Bind(const ClipRef& clip) {
    // Binding a clip a second time does nothing, so callers may repeat it freely.
    if (!clip || MapOf(*clip) || !root_) return;
    ClipMap map{clip, {}};
    // Tracks that found no target are kept as -1, so that the list stays in step with clip.tracks
    // and Add can index it by track number.
    for (const ClipTrack& track : clip->tracks) map.bindingOfTrack.push_back(BindTrack(track));
    clips_.push_back(std::move(map));
}

void PoseBinding::BindRest(const AnimatedProperty& property) {
    if (!root_) return;
    // BindTrack looks only at a track's target and its number of curves, so empty curves are
    // enough. A property without a fixed width gets one curve.
    ClipTrack track{property,
                    std::vector<AnimationCurve>(std::size_t(std::max(1, FixedWidth(property.kind))))};
    BindTrack(track);
}

// Finds or makes the binding for a track and returns its index, or -1 when the target is missing
// or its width does not fit. New bindings take their rest value from the object as it is now.
int PoseBinding::BindTrack(const ClipTrack& track) {
    AnimatedProperty key = track.target;
    // Makes an Euler track and a quaternion track on the same object share one binding, so they
    // blend with each other.
    if (key.kind == PropertyKind::EulerAngles) key.kind = PropertyKind::Rotation;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        if (bindings_[i].key == key) {
            // One value, one width: a track of another shape cannot share it.
            int width = IsRotation(track.target.kind) ? 4 : int(track.curves.size());
            return width == bindings_[i].width ? int(i) : -1;
        }
    }
    SceneObject* object = key.path.empty() ? root_.Get() : root_->FindChild(key.path);
    if (!object) return -1;
    Binding b;
    b.key = key;
    b.object = Ref<SceneObject>(object);
    Transform& t = object->GetTransform();
    switch (key.kind) {
        case PropertyKind::Position:
            b.width = 3, b.rest = {t.LocalPosition().x, t.LocalPosition().y, t.LocalPosition().z, 0};
            break;
        case PropertyKind::Scale:
            b.width = 3, b.rest = {t.LocalScale().x, t.LocalScale().y, t.LocalScale().z, 0};
            break;
        case PropertyKind::Rotation:
            b.width = 4, b.rest = FromQuat(t.LocalRotation());
            break;
        case PropertyKind::Material: {
            const MaterialChannel& channel = Channel();
            // The width comes from the track, and `rest` has four slots, so a track may have at
            // most four curves; ReadTrack refuses wider ones.
            b.width = int(track.curves.size());
            if (!channel.read || !channel.write ||
                !channel.read(*object, key.name, std::span<float>(b.rest.data(), std::size_t(b.width))))
                return -1;
            break;
        }
        case PropertyKind::NodePosition:
        case PropertyKind::NodeRotation:
        case PropertyKind::NodeScale: {
            const ModelNodeChannel& channel = NodeChannel();
            b.width = FixedWidth(key.kind);
            if (!channel.find || !channel.write) return -1;
            // The one call both finds the node and fills in its rest value.
            b.node = channel.find(*object, key.name, key.kind,
                                  std::span<float>(b.rest.data(), std::size_t(b.width)));
            if (b.node < 0) return -1;
            break;
        }
        case PropertyKind::Field: {
            const TypeInfoBase* type = TypeRegistry::Get().Find(key.component);
            if (!type) return -1;
            const FieldInfo* field = type->FindField(key.name);
            Component* component = nullptr;
            // The search runs on after a match, so when several live components fit, the last one
            // is bound. An unknown field skips the loop and ends as not found.
            for (std::size_t i = 0; field && i < object->ComponentCount(); ++i) {
                if (object->ComponentAt(i).IsAlive() && type->Fits(object->ComponentAt(i)))
                    component = &object->ComponentAt(i);
            }
            if (!component) return -1;
            // The names are from the field's side: write gives its value out, and read, called in
            // Apply, takes one in.
            b.shape = field->write(component);
            b.width = ToNumbers(b.shape, b.rest);
            if (b.width != int(track.curves.size())) return -1;
            b.field = field;
            b.component = Ref<Component>(component);
            break;
        }
        case PropertyKind::EulerAngles:
            break;  // bound as a rotation above
    }
    bindings_.push_back(std::move(b));
    return int(bindings_.size()) - 1;
}

// The root's scale is not part of root motion and stays animated.
bool PoseBinding::IsRootTransform(const Binding& b) const {
    return rootMotion_ && b.key.path.empty() &&
           (b.key.kind == PropertyKind::Position || b.key.kind == PropertyKind::Rotation);
}

void PoseBinding::BeginPose() {
    // Starting from rest means a value no clip drives any more goes back to where it was when
    // bound.
    for (Binding& b : bindings_) b.pose = b.rest;
}

void PoseBinding::BeginLayer() {
    for (Binding& b : bindings_) {
        b.layer = {};
        b.layerWeight = 0;
    }
}

void PoseBinding::Add(const AnimationClip& clip, float localTime, float weight) {
    const ClipMap* map = MapOf(clip);
    if (!map || weight <= 0) return;
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        int index = map->bindingOfTrack[i];
        if (index < 0) continue;
        Binding& b = bindings_[std::size_t(index)];
        // Its layer weight stays 0, so EndLayer passes over it too.
        if (IsRootTransform(b)) continue;
        Numbers v{};
        SampleTrack(clip.tracks[i], localTime, v);
        // Quaternions q and -q are one turn: add them on the same side.
        float sign = IsQuaternion(b.key.kind) && b.layerWeight > 0 && Dot4(b.layer, v) < 0 ? -1.0f : 1.0f;
        // Values 2 at weight 0.25 and 6 at weight 0.75 add up to 0.5 + 4.5 = 5.
        for (int c = 0; c < b.width; ++c) b.layer[c] += sign * weight * v[c];
        b.layerWeight += weight;
    }
}

void PoseBinding::EndLayer(float weight) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    for (Binding& b : bindings_) {
        // Nothing in this layer drove the value, so the pose of the layers before it stands.
        if (b.layerWeight <= 0) continue;
        const bool rotation = IsQuaternion(b.key.kind);
        Numbers value = b.layer;
        if (b.layerWeight < 1) {
            // When the weights do not reach 1, the rest value fills the gap. A clip value of 10 at
            // weight 0.4 over a rest of 5 gives 4 + 0.6 * 5 = 7.
            float rest = 1 - b.layerWeight;
            float sign = rotation && Dot4(value, b.rest) < 0 ? -1.0f : 1.0f;
            for (int c = 0; c < b.width; ++c) value[c] += sign * rest * b.rest[c];
        } else {
            // Weights of 1 or more in total are averaged: 10 and 4, each at weight 1, give 14 / 2
            // = 7.
            for (int c = 0; c < b.width; ++c) value[c] /= b.layerWeight;
        }
        float sign = rotation && Dot4(value, b.pose) < 0 ? -1.0f : 1.0f;
        // Moves the pose towards this layer's value by the layer's weight: from 2 towards 10 at
        // 0.25 gives 4. At weight 1 the layer replaces what lies below it.
        for (int c = 0; c < b.width; ++c) b.pose[c] += (sign * value[c] - b.pose[c]) * weight;
        // Mixing component by component changes the length, and the next layer blends against this
        // value, so it is made a unit quaternion again.
        if (rotation) b.pose = FromQuat(ToQuat(b.pose));
    }
}

void PoseBinding::Apply() {
    for (Binding& b : bindings_) {
        SceneObject* object = b.object.Get();
        // The object may have been destroyed since it was bound; its binding stays in the list and
        // is skipped.
        if (!object || IsRootTransform(b)) continue;
        Transform& t = object->GetTransform();
        const Numbers& n = b.pose;
        switch (b.key.kind) {
            case PropertyKind::Position: {
                Vec3 p(n[0], n[1], n[2]);
                // The setter is called only on a change, so an object in a still pose is not
                // written to each time.
                if (t.LocalPosition() != p) t.SetLocalPosition(p);
                break;
            }
            case PropertyKind::Scale: {
                Vec3 s(n[0], n[1], n[2]);
                if (t.LocalScale() != s) t.SetLocalScale(s);
                break;
            }
            case PropertyKind::Rotation: {
                Quat q = ToQuat(n);
                if (t.LocalRotation() != q) t.SetLocalRotation(q);
                break;
            }
            case PropertyKind::Material:
                if (Channel().write)
                    Channel().write(*object, b.key.name,
                                    std::span<const float>(n.data(), std::size_t(b.width)));
                break;
            case PropertyKind::NodePosition:
            case PropertyKind::NodeRotation:
            case PropertyKind::NodeScale:
                if (NodeChannel().write)
                    NodeChannel().write(*object, b.node, b.key.kind,
                                        std::span<const float>(n.data(), std::size_t(b.width)));
                break;
            case PropertyKind::Field: {
                Component* component = b.component.Get();
                // A component can go while its object lives on, so it is checked on its own.
                if (!component) break;
                WriteReader reader(*object, b.key);
                b.field->read(component, FromNumbers(b.shape, n, b.width), reader);
                break;
            }
            case PropertyKind::EulerAngles:
                break;
        }
    }
}

// Works from the clip alone and needs no binding. It adds up the movement of the tracks with an
// empty path, leaving out scale.
RootDelta PoseBinding::RootMotion(const AnimationClip& clip, double from, double to) {
    RootDelta delta;
    // A length of 0 would be divided by below, and equal times mean no movement.
    if (clip.length <= 0 || from == to) return delta;
    for (const ClipTrack& track : clip.tracks) {
        if (!track.target.path.empty()) continue;
        const PropertyKind kind = track.target.kind;
        if (kind != PropertyKind::Position && !IsRotation(kind)) continue;
        auto at = [&](float time) {
            Numbers v{};
            SampleTrack(track, time, v);
            return v;
        };
        // A looping clip's motion over whole loops adds up; a held one stops at its ends.
        float a = clip.LocalTime(from), b = clip.LocalTime(to);
        // Counts the loop ends passed, negative when time runs backwards. With length 2, going
        // from 1.5 to 2.5 passes one. For a track moving 1 per second that gives (0.5 - 1.5) + 1 *
        // (2 - 0) = 1, where the plain difference would be -1.
        double loops = clip.loop ? std::floor(to / clip.length) - std::floor(from / clip.length) : 0;
        if (kind == PropertyKind::Position) {
            Numbers pa = at(a), pb = at(b), p0 = at(0), pl = at(clip.length);
            for (int c = 0; c < 3; ++c) delta.position[c] += pb[c] - pa[c] + float(loops) * (pl[c] - p0[c]);
        } else {
            Quat qa = ToQuat(at(a)), qb = ToQuat(at(b));
            // The turn as seen from the starting rotation: qa * turn gives qb.
            Quat turn = glm::inverse(qa) * qb;
            if (loops != 0) {
                // The turn of one whole loop, multiplied in once for each loop end passed, and
                // inverted when time runs backwards.
                Quat cycle = glm::inverse(ToQuat(at(0))) * ToQuat(at(clip.length));
                for (int i = 0; i < int(std::abs(loops)); ++i)
                    turn = (loops > 0 ? cycle : glm::inverse(cycle)) * turn;
            }
            delta.rotation = glm::normalize(delta.rotation * turn);
        }
    }
    return delta;
}

}  // namespace sl
