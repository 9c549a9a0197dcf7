/*
 * Draws the mirrored scene into a texture once per late step and hands that texture to the
 * surface's material. OnWake caches the camera and material, FitTexture keeps the picture at the
 * right size and bound at both ends, and Render mirrors the main camera and draws. OnDisable
 * releases the picture; the next late step that draws makes a new one.
 */
#include "world/sky/planar_reflection.h"

#include <cmath>

#include "platform/render/material_list.h"
#include "platform/render/planar_reflection.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_targets.h"
#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

void PlanarReflection::Describe(TypeInfo<PlanarReflection>& type) {
    type.Field("Surface", &PlanarReflection::Surface)
        .Field("ReflectLayers", &PlanarReflection::ReflectLayers)
        .Field("TextureSize", &PlanarReflection::TextureSize)
        .Field("ClipPlaneOffset", &PlanarReflection::ClipPlaneOffset);
}

void PlanarReflection::OnWake() {
    camera_ = GetComponent<Camera>();
    // The camera draws only when asked, into the picture.
    if (Camera* camera = camera_.Get()) camera->SetEnabled(false);
    const Renderer* surface = Surface.Get();
    if (MaterialList* materials = surface ? MaterialsOf(*surface) : nullptr)
        material_ = materials->Material();
}

void PlanarReflection::OnDisable() {
    if (Camera* camera = camera_.Get()) SetTargetTexture(*camera, nullptr);
    // Clears the slot only while it still holds this picture, so a texture put there by other code
    // survives.
    if (material_ && material_->GetTexture(kTextureName) == texture_)
        material_->SetTexture(kTextureName, nullptr);
    texture_.reset();
}

void PlanarReflection::OnLateStep() {
    Camera* viewer = Camera::Main();
    Camera* reflection = camera_.Get();
    const Renderer* surface = Surface.Get();
    // A missing part, a hidden surface or a size of zero or less skips the whole draw, and the
    // material keeps the last picture.
    if (!viewer || !reflection || !material_ || !surface || !surface->Enabled() || !surface->IsVisible() ||
        TextureSize <= 0)
        return;
    FitTexture(*viewer, *reflection);
    Render(*viewer, *reflection);
}

void PlanarReflection::FitTexture(const Camera& viewer, Camera& reflection) {
    const float aspect = viewer.Aspect();
    const int height = TextureSize;
    // A size of 512 at an aspect of 16:9 gives 910 texels. An aspect of zero or less counts as
    // square, and the width never drops below 1.
    const int width = std::max(1, int(std::lround(float(height) * (aspect > 0 ? aspect : 1.0f))));
    if (!texture_ || texture_->Width() != width || texture_->Height() != height) {
        texture_ = std::make_shared<RenderTexture>(width, height, kDepthBits);
        texture_->SetFilter(FilterMode::Bilinear);
        texture_->SetWrap(TextureWrap::Clamp);
        material_->SetTexture(kTextureName, texture_);
    }
    // Checked apart from the size, since the camera's target can change while the picture stays
    // the same.
    if (TargetTexture(reflection) != texture_) SetTargetTexture(reflection, texture_);
}

void PlanarReflection::Render(const Camera& viewer, Camera& reflection) {
    reflection.SetClearFlags(viewer.ClearFlags());
    reflection.SetBackgroundColor(viewer.BackgroundColor());
    reflection.SetAspect(viewer.Aspect());
    // The normal is world up whatever the object's rotation; only its position shapes the plane.
    const Vec3 n(0, 1, 0);
    const Vec3 p = GetTransform().Position();
    PlanarReflectionView view;
    // The fourth component makes points on the plane give zero: at a height of -10.3 it is 10.3.
    view.plane = Vec4(n, -glm::dot(n, p));
    view.clipPoint = p + n * ClipPlaneOffset;
    view.clipNormal = n;
    // Seen from above a floor-like plane the reflected camera's up turns round.
    view.up = -viewer.GetTransform().Up();
    // Drops any custom projection left on the camera, so this draw starts from its ordinary one.
    reflection.ResetProjectionMatrix();
    PoseReflectionCamera(reflection, viewer, view);
    reflection.SetCullingMask(ReflectLayers);
    RenderPlanarReflection(reflection, view);
}

}  // namespace sl
