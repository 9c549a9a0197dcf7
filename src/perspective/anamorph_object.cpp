/*
 * Two components that react to the scale signs of the object tagged "Models". One writes its
 * target's position and a signed range into a material once at start; the other checks every step
 * whether its own x scale must change sign.
 */
#include "perspective/anamorph_object.h"

#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"

namespace sl {

void AnamorphObject::Describe(TypeInfo<AnamorphObject>& type) {
    type.Field("TargetObject", &AnamorphObject::TargetObject)
        .Field("GlobalModelsTm", &AnamorphObject::GlobalModelsTm);
}

void AnamorphObject::OnWake() {
    // The reference set in the level stays when no object has the tag.
    if (SceneObject* models = Engine::Current().FindWithTag("Models")) GlobalModelsTm = models;
    Renderer* renderer = GetComponent<Renderer>();
    MaterialList* materials = renderer ? MaterialsOf(*renderer) : nullptr;
    material_ = materials ? materials->Material() : nullptr;
    // The vector is read before OnStart overwrites it, because its w supplies the range.
    if (material_) rangeParams_ = material_->GetVector(kRangeParams);
}

void AnamorphObject::OnStart() {
    SceneObject* target = TargetObject.Get();
    if (!target || !material_) return;
    // A model root mirrored in z reverses the sign: w = 5 is written back as -5.
    float range = rangeParams_.w;
    if (SceneObject* models = GlobalModelsTm.Get(); models && models->GetTransform().LocalScale().z < 0)
        range = -range;
    material_->SetVector(kRangeParams, Vec4(target->GetTransform().Position(), range));
}

void AnamorphTarget::Describe(TypeInfo<AnamorphTarget>& type) {
    type.Field("GlobalModelsTm", &AnamorphTarget::GlobalModelsTm)
        .Field("localScaleCorrect", &AnamorphTarget::localScaleCorrect);
}

void AnamorphTarget::OnWake() {
    // Replaces any value loaded from the level with the scale at wake, the reference for later
    // comparisons.
    localScaleCorrect = GetTransform().LocalScale();
}

void AnamorphTarget::OnStart() {
    GlobalModelsTm = Engine::Current().FindWithTag("Models");
}

void AnamorphTarget::OnStep() {
    SceneObject* models = GlobalModelsTm.Get();
    if (!models) return;
    const Vec3 m = models->GetTransform().LocalScale();
    const Vec3 s = GetTransform().LocalScale();
    // With a reference x of 2 and models at z = -1, x = 1, the product is -2, so x becomes -2; the
    // next step gets 2 and stops. This relies on the models' x times z being 1 or -1.
    if (m.z * m.x * s.x == localScaleCorrect.x) return;
    GetTransform().SetLocalScale(Vec3(-s.x, s.y, s.z));
}

}  // namespace sl
