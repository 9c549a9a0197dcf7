#pragma once
/// The values that an animating component drives below its root, and how the motions playing on
/// it blend into them: weighted within a layer, layers over each other, every value written once.

#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/math/types.h"
#include "platform/scene/ref.h"
#include "platform/scene/value.h"

namespace sl {

class SceneObject;
class Component;
struct FieldInfo;

/// How clips reach material values, which the drawing module owns; installed once at start-up.
/// Without it material tracks drive nothing.
struct MaterialChannel {
    /// The property's current numbers into `out`; false when the object has no such property.
    std::function<bool(SceneObject&, std::string_view property, std::span<float> out)> read;
    std::function<void(SceneObject&, std::string_view property, std::span<const float> values)> write;
};
void SetMaterialChannel(MaterialChannel channel);

/// How clips reach the nodes of the model an object draws, which the drawing module owns;
/// installed once at start-up. Without it node tracks drive nothing.
struct ModelNodeChannel {
    /// The index of the node `node` names (see `AnimatedProperty::name`) with the current value
    /// of its `part` (a node kind) in `out`; -1 when the object draws no model with that node.
    std::function<int(SceneObject&, std::string_view node, PropertyKind part, std::span<float> out)> find;
    std::function<void(SceneObject&, int node, PropertyKind part, std::span<const float> values)> write;
};
void SetModelNodeChannel(ModelNodeChannel channel);

/// Motion of the root itself over a stretch of clip time, in the root's own frame.
struct RootDelta {
    Vec3 position{0};
    Quat rotation = IdentityQuat();
};

class PoseBinding {
public:
    PoseBinding();
    ~PoseBinding();
    PoseBinding(PoseBinding&&) noexcept;
    PoseBinding& operator=(PoseBinding&&) noexcept;

    /// Forgets every binding; values found from now on are looked up below `root`.
    void Reset(SceneObject& root);
    /// Binds every track of the clip whose target exists, taking the target's value now as its
    /// rest value. A track whose object, component or setting is missing drives nothing.
    void Bind(const ClipRef& clip);
    /// Binds a transform part of an object below the root that no clip may drive, so that every
    /// pose sets it back to rest before anything else turns it (head look).
    void BindRest(const AnimatedProperty& property);
    /// Leaves the root's own position and rotation to root motion: poses neither read nor write them.
    void SetRootMotion(bool on) { rootMotion_ = on; }

    /// A new pose: every value at rest.
    void BeginPose();
    void BeginLayer();
    /// Adds the clip at `localTime` seconds with `weight` to the layer being built.
    void Add(const AnimationClip& clip, float localTime, float weight);
    /// Lays the layer over the pose below with `weight`; values the layer leaves alone stay.
    /// Within the layer, weights short of 1 are filled with rest values.
    void EndLayer(float weight);
    /// Writes every bound value that still exists.
    void Apply();

    /// The root's own motion in the clip from `from` to `to` seconds, which may span loops.
    static RootDelta RootMotion(const AnimationClip& clip, double from, double to);
    std::size_t Count() const;

private:
    struct Binding;
    struct ClipMap {
        ClipRef clip;
        std::vector<int> bindingOfTrack;  // -1: unbound
    };

    const ClipMap* MapOf(const AnimationClip& clip) const;
    int BindTrack(const ClipTrack& track);
    bool IsRootTransform(const Binding& b) const;

    Ref<SceneObject> root_;
    std::vector<Binding> bindings_;
    std::vector<ClipMap> clips_;
    bool rootMotion_ = false;
};

}  // namespace sl
