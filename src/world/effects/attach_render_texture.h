#pragma once
/// Sends a camera's picture into a render texture (and hides some objects) once, at start or
/// when a level is entered fresh rather than continued.

#include <cstdint>
#include <vector>

#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Camera;
class Scene;
class SceneObject;

class AttachRenderTexture final : public Component {
public:
    /// The main camera when none.
    Ref<Camera> target;
    RenderTextureRef texture;
    std::vector<Ref<SceneObject>> DisableObjects;

    static void Describe(TypeInfo<AttachRenderTexture>& type);

    /// Redirects the camera and hides the objects, then switches itself off; nothing without a camera.
    void Attach();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override { Attach(); }
    void OnStep() override;
    void OnSceneLoaded(Scene& scene);

    Ref<Camera> camera_;
    bool pending_ = false;
    std::uint32_t sceneLoadedId_ = 0;
};

/// Level data gives a render texture as its size, [width, height], made as it is read; null for none.
template <>
struct FieldCodec<RenderTextureRef> {
    static bool Read(const Value& v, RenderTextureRef& out, FieldReader& r);
    static Value Write(const RenderTextureRef& texture);
    static void Remap(RenderTextureRef&, const RefRemap&) {}
};

}  // namespace sl
