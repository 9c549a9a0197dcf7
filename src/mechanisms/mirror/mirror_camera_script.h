#pragma once
/// The reflection camera of a mirror surface: it owns the square picture the surface's material
/// shows and renders the scene mirrored by the surface's plane into it, cut off at the plane.
/// Rendering moves the camera to the mirror image of the viewing camera, so the culling camera
/// below it looks into what the mirror shows.

#include <string>

#include "platform/math/types.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Camera;
class MirrorScript;
class Renderer;
class SceneObject;
class Shader;
template <class T>
class TypeInfo;

class MirrorCameraScript : public Component {
public:
    /// Layer 4 never shows in a reflection.
    static constexpr int kNeverReflectedLayer = 4;
    /// A plane normal this close to vertical turns the reflected camera's up round.
    static constexpr float kFloorLike = 0.9f;
    /// Bits of the reflection picture's depth buffer.
    static constexpr int kDepthBits = 16;

    /// The reflecting surface, whose renderer shows the picture.
    Ref<SceneObject> MirrorObject;
    bool VRMode = false;
    Shader* ReplaceShader = nullptr;
    std::string ReplaceTag;

    /// Renders the reflection once, for the camera now drawing.
    void RenderMirror();

    RenderTextureRef ReflectionTexture() const { return reflectionTexture_; }
    Material* MirrorMaterial() const { return mirrorMaterial_.get(); }
    Camera* ReflectionCamera() const;

    static void Describe(TypeInfo<MirrorCameraScript>& type);

protected:
    void OnStart() override;
    void OnStep() override;
    void OnDisable() override;

private:
    /// (Re)makes the picture when its size setting changed.
    void CreateTexture();
    /// Takes the drawing camera's clearing, sky, projection kind and aspect.
    void CopyCamera(const Camera& from, Camera& to) const;
    void RenderRecursive(Camera& camera);
    void RenderReflected(const Camera& from, Camera& camera);

    Ref<Renderer> mirrorRenderer_;
    MaterialRef mirrorMaterial_;
    Ref<MirrorScript> mirrorScript_;
    Ref<Camera> cameraObject_;
    RenderTextureRef reflectionTexture_;
    Mat4 reflectionMatrix_{1};
    int oldReflectionTextureSize_ = 0;
};

}  // namespace sl
