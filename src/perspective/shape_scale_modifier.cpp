/*
 * Moves between recording and rescaling: steps on unchanged ground store the body's camera depth
 * and mass, and a landing on new ground uses them for one rescale. While the controller is enabled
 * and the body is in the air nothing is written, so the last grounded record survives the flight.
 * With the controller disabled, steps just record.
 */
#include "perspective/shape_scale_modifier.h"

#include <cmath>

#include "level/mass_modifier.h"
#include "perspective/projection_view.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "player/quillo_controller.h"

namespace sl {
namespace {

float CameraDepth(const Camera& main, Vec3 point) {
    return ViewDepth(point, main.GetTransform().Position(), main.GetTransform().Forward());
}

}  // namespace

void ShapeScaleModifier::OnWake() {
    controller_ = GetComponent<QuilloController>();
    massModifier_ = GetComponent<MassModifier>();
    QuilloController* controller = controller_.Get();
    Rigidbody* body = controller ? controller->Rb() : nullptr;
    const Vec3 scale = GetTransform().LossyScale();
    // Only the x scale counts, so mass 2 at scale 3 wakes as 6.
    if (body && scale != Vec3(1)) body->SetMass(body->Mass() * scale.x);
}

void ShapeScaleModifier::OnEnable() {
    // With no recorded depth, the first grounded step records instead of rescaling.
    currDepth_ = currMass_ = kUnset;
}
void ShapeScaleModifier::OnDisable() {
    currDepth_ = currMass_ = kUnset;
}

void ShapeScaleModifier::OnStep() {
    Camera* main = ProjectionView::MainCamera();
    if (!player_) player_ = Engine::Current().FindWithTag("Player");
    QuilloController* controller = controller_.Get();
    if (!main || !player_ || !controller) return;

    if (controller->Enabled()) {
        if (!controller->State().IsGrounded()) return;
        SceneObject* ground = controller->StandingOn();
        if (ground && ground != controller->StandingOnPrev() && currDepth_ != kUnset) {
            Rescale();
            return;
        }
    }
    Record();
}

// Relies on OnStep having checked the camera and the controller, as Rescale does.
void ShapeScaleModifier::Record() {
    Camera* main = ProjectionView::MainCamera();
    currDepth_ = CameraDepth(*main, GetTransform().Position());
    if (Rigidbody* body = controller_->Rb()) currMass_ = body->Mass();
}

void ShapeScaleModifier::Rescale() {
    Camera* main = ProjectionView::MainCamera();
    QuilloController& controller = *controller_;
    const float depth = CameraDepth(*main, GetTransform().Position());
    // Recorded at depth 10 and landed at 15, the body grows by 1.5 and so covers the same angle.
    const float ratio = depth / currDepth_;

    Rigidbody* body = controller.Rb();
    // Drops any mass change made since the last record.
    if (body && currMass_ != kUnset) body->SetMass(currMass_);
    GetTransform().SetLocalScale(GetTransform().LocalScale() * ratio);
    for (float* setting :
         {&controller.CheckSidesRayLength, &controller.CheckSidesRayOffset, &controller.CheckAboveRayLength,
          &controller.CheckAboveRayOffset, &controller.CheckBelowRayLength, &controller.CheckBelowRayOffset})
        *setting *= ratio;

    MassModifier* massModifier = massModifier_.Get();
    // Without a body nothing was recorded to scale the reference from.
    if (massModifier && player_ && currMass_ != kUnset) {
        float r = CameraDepth(*main, player_->GetTransform().Position()) / depth;
        if (std::abs(r - kMassRatioCentre) < kMassRatioBand) r = 1;
        // Recorded mass 8, player at 10 and body at 20 give r = 0.5 and a reference mass of 32.
        massModifier->SetMassOrg(currMass_ / (r * r));
    }
    // The new depth is recorded at once, so a frame without a grounded step cannot rescale again.
    currDepth_ = depth;
}

}  // namespace sl
