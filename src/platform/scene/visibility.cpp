#include "platform/scene/visibility.h"

#include "platform/scene/component_census.h"
#include "platform/scene/errors.h"
#include "platform/scene/renderer.h"
#include "platform/scene/transform.h"

namespace sl {
namespace {

/// How many renderers ahead the pass asks memory for.
constexpr std::size_t kPrefetchAhead = 4;
/// What the pass reads of a renderer (its state, kept box and mesh) lies within this much of its
/// start.
constexpr std::size_t kRendererBytes = 160;

/// Asks memory for each cache line of the `bytes` from `address`.
void PrefetchLines(const void* address, std::size_t bytes) {
    constexpr std::size_t kLine = 64;
    const auto* first = static_cast<const char*>(address);
    for (std::size_t at = 0; at < bytes; at += kLine) __builtin_prefetch(first + at);
    __builtin_prefetch(first + bytes - 1);
}

Vec4 Row(const Mat4& m, int row) {
    return {m[0][row], m[1][row], m[2][row], m[3][row]};
}

/// Scaled so that dot(xyz, p) + w is a distance.
Vec4 Normalised(Vec4 plane) {
    float length = glm::length(Vec3(plane));
    return length > 0 ? plane / length : plane;
}

/// The signed distance from a plane to the box's nearest and farthest points along its normal.
float NearSide(Vec4 plane, const Bounds& box) {
    Vec3 normal(plane);
    return glm::dot(normal, box.Center()) + plane.w - glm::dot(glm::abs(normal), box.Extents());
}

float FarSide(Vec4 plane, const Bounds& box) {
    Vec3 normal(plane);
    return glm::dot(normal, box.Center()) + plane.w + glm::dot(glm::abs(normal), box.Extents());
}

}  // namespace

ViewVolume::ViewVolume(const Camera& camera)
    : layerDistances_(camera.LayerCullDistances()),
      mask_(camera.CullingMask()),
      spherical_(camera.LayerCullSpherical()) {
    // Clip space keeps -w <= x, y, z <= w; each side is row 3 plus or minus another row.
    Mat4 culling = camera.CullingMatrix();
    Vec4 w = Row(culling, 3);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        planes_[axis * 2] = Normalised(w + Row(culling, int(axis)));
        planes_[axis * 2 + 1] = Normalised(w - Row(culling, int(axis)));
    }
    Mat4 view = camera.WorldToCameraMatrix();
    depthRow_ = Normalised(Row(view, 2));
    eye_ = Vec3(camera.CameraToWorldMatrix()[3]);
}

bool ViewVolume::Sees(const Bounds& box, int layer) const {
    if (box.IsEmpty() || !mask_.Contains(layer)) return false;
    for (const Vec4& plane : planes_) {
        if (FarSide(plane, box) < 0) return false;
    }
    float limit = layerDistances_[std::size_t(layer)];
    if (limit <= 0) return true;
    if (spherical_) return glm::distance(eye_, box.ClosestPoint(eye_)) <= limit;
    return NearSide(depthRow_, box) <= limit;
}

void VisibilitySystem::Visibility() {
    for (const Ref<SceneObject>& ref : pendingInvisible_) {
        if (SceneObject* object = ref.Get(); object && object->ActiveInHierarchy()) {
            Notify(*object, &Component::OnBecameInvisible, "OnBecameInvisible", false);
        }
    }
    pendingInvisible_.clear();

    // The cameras as they stand now; notices that switch one count from the next frame.
    views_.clear();
    for (Camera* camera : Camera::AllCameras()) views_.push_back({camera, ViewVolume(*camera)});

    // By index: notices may add renderers, which are then seen in this pass too.
    const std::vector<Renderer*>& renderers = Renderer::All();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        // Thousands of renderers and their objects lie apart in memory: each is asked for some
        // way ahead, so that the waits overlap. A listed renderer's memory stays valid until the
        // engine frees it, and asking for memory never faults.
        if (i + 2 * kPrefetchAhead < renderers.size())
            PrefetchLines(renderers[i + 2 * kPrefetchAhead], kRendererBytes);
        if (i + kPrefetchAhead < renderers.size()) {
            const Renderer& ahead = *renderers[i + kPrefetchAhead];
            __builtin_prefetch(ObjectTable::Get().SlotAddress(ahead.Handle()));
            __builtin_prefetch(&ahead.Object());
            // A renderer that stands still keeps its world box and leaves its placement unread.
            if (!ahead.BoundsKept()) PrefetchLines(&ahead.Object().GetTransform(), sizeof(Transform));
        }
        Update(*renderers[i]);
    }
    Camera::SetCurrent(nullptr);
}

void VisibilitySystem::Update(Renderer& renderer) {
    if (!renderer.IsAlive()) return;
    // A live renderer's object is there to read; a handle guards it only across the notices,
    // which may destroy it.
    SceneObject& owner = renderer.Object();
    if (!owner.ActiveInHierarchy()) {
        renderer.visible_ = false;
        return;
    }
    const int layer = owner.Layer();
    Bounds box = renderer.Bounds();
    bool seen = false;
    if (renderer.Enabled()) {
        for (const View& view : views_) {
            if (view.camera && view.volume.Sees(box, layer)) {
                seen = true;
                break;
            }
        }
    }
    if (seen == renderer.visible_ && (!seen || renderer.quietAsOf_ == ComponentsJoined())) return;
    Ref<SceneObject> object(owner);
    if (seen != renderer.visible_) {
        renderer.visible_ = seen;
        if (seen)
            Notify(owner, &Component::OnBecameVisible, "OnBecameVisible", false);
        else
            Notify(owner, &Component::OnBecameInvisible, "OnBecameInvisible", false);
    }
    if (!seen || !object) return;
    // Most objects have nothing to do before they are drawn: they skip the per-view notices. Once
    // every component has shown that it ignores them, none will listen until another one joins.
    bool mayListen = false;
    bool listened = false;
    for (std::size_t i = 0; i < owner.ComponentCount() && !listened; ++i) {
        const Component& c = owner.ComponentAt(i);
        mayListen = mayListen || !c.IgnoresWillRender();
        listened = c.Enabled() && !c.IgnoresWillRender();
    }
    if (!mayListen) renderer.quietAsOf_ = ComponentsJoined();
    if (!listened) return;
    Ref<Renderer> self(renderer);
    for (const View& view : views_) {
        // A notice may have switched things off; what is gone gets no more.
        if (!self || !object || !object->ActiveInHierarchy()) return;
        if (!view.camera || !view.volume.Sees(box, layer)) continue;
        Camera::SetCurrent(view.camera.Get());
        Notify(*object, &Component::OnWillRenderObject, "OnWillRenderObject", true);
    }
}

void VisibilitySystem::Notify(SceneObject& object, void (Component::*notice)(), std::string_view what,
                              bool enabledOnly) {
    receivers_.clear();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) receivers_.emplace_back(&object.ComponentAt(i));
    Ref<SceneObject> alive(object);
    for (const Ref<Component>& ref : receivers_) {
        if (!alive || !object.ActiveInHierarchy()) return;
        Component* component = ref.Get();
        if (!component || component->IsDestroyPending()) continue;
        if (enabledOnly && !component->Enabled()) continue;
        Guarded(component, what, [&] { (component->*notice)(); });
    }
}

void VisibilitySystem::Forget(const EngineObject& object) {
    const auto* renderer = dynamic_cast<const Renderer*>(&object);
    if (!renderer || !renderer->visible_) return;
    SceneObject& owner = renderer->Object();
    if (owner.IsAlive() && owner.ActiveInHierarchy() && !owner.IsDestroyPending()) {
        pendingInvisible_.emplace_back(&owner);
    }
}

}  // namespace sl
