#pragma once
/// Which renderers the cameras see, and the notices that follow from it. Game rules hang on
/// these notices, so they go out every frame whether or not anything is drawn.

#include <array>
#include <string_view>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"

namespace sl {

class Renderer;

/// A camera's view volume, taken once and then tested against many boxes.
class ViewVolume {
public:
    explicit ViewVolume(const Camera& camera);

    /// A box on `layer` is seen when the camera's culling mask holds the layer, the box reaches
    /// into the culling frustum, and it begins within the layer's cull distance (when one is set).
    bool Sees(const Bounds& box, int layer) const;

private:
    std::array<Vec4, 6> planes_{};  // inside where dot(xyz, p) + w >= 0
    Vec4 depthRow_{};               // view depth of p: dot(xyz, p) + w
    Vec3 eye_{0};
    std::array<float, Camera::kLayerCount> layerDistances_{};
    LayerMask mask_;
    bool spherical_ = false;
};

/// After the late steps, for each enabled renderer on an active object: seen by an enabled camera
/// or not. A change sends OnBecameVisible or OnBecameInvisible to every component of the renderer's
/// object, disabled ones included; while seen, OnWillRenderObject goes to its enabled components
/// once a frame for each camera that sees it, with that camera as `Camera::Current()`.
///
/// A renderer switched off, or destroyed while its object lives on, becomes invisible with a
/// notice. One whose object is deactivated or destroyed becomes invisible silently, as inactive
/// objects get nothing; it is seen afresh when its object comes back.
class VisibilitySystem final : public EngineSystem {
public:
    void Visibility() override;
    void Forget(const EngineObject& object) override;

private:
    struct View {
        Ref<Camera> camera;
        ViewVolume volume;
    };

    void Update(Renderer& renderer);
    /// Calls `notice` on the object's components that are not being destroyed.
    void Notify(SceneObject& object, void (Component::*notice)(), std::string_view what, bool enabledOnly);

    std::vector<View> views_;
    std::vector<Ref<SceneObject>> pendingInvisible_;
    std::vector<Ref<Component>> receivers_;
};

}  // namespace sl
