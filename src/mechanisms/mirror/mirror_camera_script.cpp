/*
 * Draws the scene as a mirror surface shows it into a square texture and puts that texture on the
 * surface's material. OnStart looks up the settings component, the camera and the material; if one
 * is not found, RenderMirror draws nothing. RenderMirror needs a current camera, since it copies
 * that camera's lens and background before either flipping the image sideways or reflecting the
 * view through the surface's plane. Start, step and render calls all pass through CreateTexture,
 * so a texture dropped on disabling comes back with the next of them.
 */
#include "mechanisms/mirror/mirror_camera_script.h"

#include <cmath>
#include <string_view>

#include "mechanisms/mirror/mirror.h"
#include "mechanisms/mirror/mirror_script.h"
#include "platform/render/material_list.h"
#include "platform/render/planar_reflection.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/render_targets.h"
#include "platform/render/shader.h"
#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kMaterialName = "MirrorMaterial";
constexpr std::string_view kRecursionKeyword = "MIRROR_RECURSION";

// The nearest one wins, beginning with the object itself and going up its parents. Null when no
// ancestor has one, and then neither a texture nor a picture is made.
MirrorScript* FindScript(const SceneObject& from) {
    for (const SceneObject* o = &from; o; o = o->Parent()) {
        if (auto* script = o->GetComponent<MirrorScript>()) return script;
    }
    return nullptr;
}

// Clears one bit and leaves the rest: with layer 4, a mask of 31 (layers 0 to 4) becomes 15.
LayerMask Reflected(LayerMask layers) {
    layers.bits &= ~(1u << MirrorCameraScript::kNeverReflectedLayer);
    return layers;
}
}  // namespace

void MirrorCameraScript::Describe(TypeInfo<MirrorCameraScript>& type) {
    type.Field("MirrorObject", &MirrorCameraScript::MirrorObject)
        .Field("VRMode", &MirrorCameraScript::VRMode)
        .Field("ReplaceShader", &MirrorCameraScript::ReplaceShader)
        .Field("ReplaceTag", &MirrorCameraScript::ReplaceTag)
        .Operation("RenderMirror", &MirrorCameraScript::RenderMirror);
}

Camera* MirrorCameraScript::ReflectionCamera() const {
    return cameraObject_.Get();
}

void MirrorCameraScript::OnStart() {
    mirrorScript_ = FindScript(Object());
    cameraObject_ = GetComponent<Camera>();
    SceneObject* surface = MirrorObject.Get();
    mirrorRenderer_ = surface ? surface->GetComponent<Renderer>() : nullptr;
    if (Renderer* renderer = mirrorRenderer_.Get()) {
        if (MaterialList* list = MaterialsOf(*renderer)) {
            // The first material of the right name becomes the renderer's shared one. Without a
            // match the renderer keeps what it has, and that material receives the picture.
            for (const MaterialRef& material : list->SharedMaterials()) {
                if (material && material->name == kMaterialName) {
                    list->SetSharedMaterial(material);
                    break;
                }
            }
            mirrorMaterial_ = list->SharedMaterial();
        }
    }
    CreateTexture();
}

void MirrorCameraScript::CreateTexture() {
    MirrorScript* script = mirrorScript_.Get();
    // A size of 0 or less makes nothing new, but a texture made earlier stays in use.
    if (!script || script->TextureSize <= 0) return;
    const int size = script->TextureSize;
    // Going from 512 to 1024, say, replaces the texture, so the material must be given the new one
    // here; an unchanged size costs only this test.
    if (!reflectionTexture_ || oldReflectionTextureSize_ != size) {
        reflectionTexture_ = std::make_shared<RenderTexture>(size, size, kDepthBits);
        reflectionTexture_->SetFilter(FilterMode::Bilinear);
        reflectionTexture_->SetWrap(TextureWrap::Clamp);
        reflectionTexture_->name = "MirrorRenderTexture_" + std::to_string(reflectionTexture_->InstanceId());
        if (mirrorMaterial_) mirrorMaterial_->SetMainTexture(reflectionTexture_);
        oldReflectionTextureSize_ = size;
    }
    Camera* camera = cameraObject_.Get();
    // Checked on every call, not just after a remake, because OnDisable takes the target away from
    // the camera.
    if (camera && TargetTexture(*camera) != reflectionTexture_) SetTargetTexture(*camera, reflectionTexture_);
}

void MirrorCameraScript::OnStep() {
    if (VRMode && Camera::Current() == Camera::Main()) return;
    CreateTexture();
}

void MirrorCameraScript::OnDisable() {
    if (Camera* camera = cameraObject_.Get()) SetTargetTexture(*camera, nullptr);
    // Clears the material only while it still shows this texture, so a picture set by someone else
    // survives.
    if (mirrorMaterial_ && mirrorMaterial_->GetMainTexture() == reflectionTexture_)
        mirrorMaterial_->SetMainTexture(nullptr);
    reflectionTexture_.reset();
    oldReflectionTextureSize_ = 0;
}

void MirrorCameraScript::RenderMirror() {
    Camera* from = Camera::Current();
    Camera* camera = cameraObject_.Get();
    Renderer* renderer = mirrorRenderer_.Get();
    MirrorScript* script = mirrorScript_.Get();
    if (!Enabled() || !from || !camera || !renderer || !mirrorMaterial_ || !renderer->Enabled() || !script)
        return;
    // Switched back on when the surface comes into view, it draws before its next step: without
    // its picture the reflection would land on the screen.
    CreateTexture();
    if (!reflectionTexture_) return;
    // The pixel light count is shared by all rendering, so it is changed only for this draw and
    // put back below. With 4 in force and a maximum of 2, the reflection gets 2 and the viewing
    // camera has 4 again. A return added in between would leave the lower count behind.
    const int lights = RenderSettings::PixelLightCount();
    if (lights != script->MaximumPerPixelLights)
        RenderSettings::SetPixelLightCount(script->MaximumPerPixelLights);
    CopyCamera(*from, *camera);
    if (script->MirrorRecursion) {
        RenderRecursive(*camera);
    } else {
        RenderReflected(*from, *camera);
    }
    if (lights != script->MaximumPerPixelLights) RenderSettings::SetPixelLightCount(lights);
}

// Reads the settings component unchecked: RenderMirror has already tested it. The far plane is not
// copied; RenderReflected takes it from the settings.
void MirrorCameraScript::CopyCamera(const Camera& from, Camera& to) const {
    to.SetClearFlags(from.ClearFlags());
    to.SetBackgroundColor(from.BackgroundColor());
    const Skybox* sky = from.GetComponent<Skybox>();
    // Only a viewing camera that clears to a sky and has its own sky material passes one on.
    // Otherwise a sky copied in an earlier draw is switched off, not removed, and can be reused
    // later.
    const bool ownSky = from.ClearFlags() == CameraClearFlags::Skybox && sky && sky->material;
    if (ownSky) {
        Skybox* mine = to.GetComponent<Skybox>();
        if (!mine) mine = &to.Object().AddComponent<Skybox>();
        mine->SetEnabled(true);
        mine->material = sky->material;
    } else if (Skybox* mine = to.GetComponent<Skybox>()) {
        mine->SetEnabled(false);
    }
    to.SetOrthographic(from.Orthographic());
    to.SetOrthographicSize(from.OrthographicSize());
    to.SetFieldOfView(from.FieldOfView());
    const float aspect = mirrorScript_->AspectRatio;
    // An aspect setting of 0 or less means the viewing camera's own.
    to.SetAspect(aspect > 0 ? aspect : from.Aspect());
}

void MirrorCameraScript::RenderRecursive(Camera& camera) {
    mirrorMaterial_->EnableKeyword(kRecursionKeyword);
    camera.ResetWorldToCameraMatrix();
    // The flip below multiplies whatever projection is set. Without this reset, every second draw
    // would flip the last one back, as -1 times -1 is 1.
    camera.ResetProjectionMatrix();
    camera.SetProjectionMatrix(camera.ProjectionMatrix() * glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)));
    camera.SetCullingMask(Reflected(mirrorScript_->ReflectLayers));
    // Negating x reverses the winding of every triangle, so front faces would be culled as back
    // faces unless culling is inverted too.
    const bool invertWas = camera.InvertCulling();
    camera.SetInvertCulling(true);
    RenderCamera(camera);
    camera.SetInvertCulling(invertWas);
}

void MirrorCameraScript::RenderReflected(const Camera& from, Camera& camera) {
    const MirrorScript& script = *mirrorScript_;
    mirrorMaterial_->DisableKeyword(kRecursionKeyword);
    const Transform& surface = MirrorObject->GetTransform();
    Vec3 n = script.NormalIsForward ? -surface.Forward() : surface.Up();
    // A level mirror overrides the surface's axes, even while it is inactive, because Instance is
    // asked and not Active.
    if (Mirror* mirror = Mirror::Instance()) n = mirror->Normal();
    const Vec3 p = surface.Position();
    // The offset moves the plane along its normal. With n (0, 0, 1), p (0, 0, 2) and an offset of
    // 0.05, d is -2.05, so the plane lies at z = 2.05, where clipPoint is too. This needs a unit
    // normal.
    const float d = -glm::dot(n, p) - script.ClipPlaneOffset;
    PlanarReflectionView view;
    view.plane = Vec4(n, d);
    reflectionMatrix_ = PlanarReflectionMatrix(view.plane);
    view.clipPoint = p + n * script.ClipPlaneOffset;
    view.clipNormal = n;
    view.oblique = script.ObliqueProjection;
    view.up = std::abs(n.y) > kFloorLike ? -from.GetTransform().Up() : from.GetTransform().Up();
    camera.SetFarClipPlane(script.FarClipPlane);
    camera.ResetProjectionMatrix();
    PoseReflectionCamera(camera, from, view);
    // Must follow the posing, which sets the rotation afresh, and come before the draw. A camera
    // that is not the level mirror's own is left as posed.
    if (Mirror* mirror = Mirror::Instance(); mirror && mirror->MirrorCam() == &camera.GetTransform())
        mirror->FitMirrorCamToPose();
    camera.SetCullingMask(Reflected(script.ReflectLayers));
    RenderPlanarReflection(camera, view);
}

}  // namespace sl
