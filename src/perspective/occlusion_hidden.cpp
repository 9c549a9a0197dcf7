/*
 * Compares the main camera's view direction with a set axis in each step, then sets the material's
 * alpha to 0 or 1 and records the same answer for Hidden.
 */
#include "perspective/occlusion_hidden.h"

#include "perspective/projection_view.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"

namespace sl {

void OcclusionHidden::Describe(TypeInfo<OcclusionHidden>& type) {
    type.Field("Dir", &OcclusionHidden::Dir);
}

void OcclusionHidden::OnStart() {
    Renderer* renderer = GetComponent<Renderer>();
    MaterialList* materials = renderer ? MaterialsOf(*renderer) : nullptr;
    material_ = materials ? materials->Material() : nullptr;
}

void OcclusionHidden::OnStep() {
    Camera* main = ProjectionView::MainCamera();
    if (!main) return;
    // Without a material nothing fades, and the object keeps counting as shown.
    if (!material_) return;
    // For unit vectors, 0.9 means within about 26 degrees of the axis. A Dir left at zero gives 0
    // and never hides.
    const bool hide = glm::dot(main->GetTransform().Forward(), Dir) > kLookAlongDot;
    SetAlpha(hide ? 0.0f : 1.0f);
    hidden_ = hide;
}

void OcclusionHidden::SetAlpha(float alpha) {
    Color color = material_->GetMainColor();
    // Alpha is only ever set to exactly 0 or 1 here, so this comparison skips the material write
    // while nothing changes.
    if (color.a == alpha) return;
    color.a = alpha;
    material_->SetMainColor(color);
}

}  // namespace sl
