/*
 * While a walker's collider stays in the trigger, the gate is made to release the player and is
 * then switched off, which stops its per-step pull. The walker is then recorded as standing on the
 * platform and moved from the previous projection's characters to the new one's. Without a gate
 * above it, the portal still seats the walker.
 */
#include "mechanisms/view/portal.h"

#include <limits>

#include "level/walker_contact.h"
#include "mechanisms/view/gate.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

void Portal::Describe(TypeInfo<Portal>& type) {
    type.Field("Platform", &Portal::Platform);
}

void Portal::OnWake() {
    gate_ = Object().GetComponentInParent<Gate>();
}

void Portal::OnTriggerStay(Collider& other) {
    if (!WalkerCharacter(other)) return;
    QuilloController* controller = WalkerController(other);
    if (!controller) return;
    if (Gate* gate = gate_.Get()) {
        gate->EnablePlayerBehavior(true);
        gate->SetEnabled(false);
    }
    SeatOn(*controller);
}

void Portal::SeatOn(QuilloController& controller) {
    SceneObject* platform = Platform.Get();
    // Trigger stays repeat, so a walker already on the platform is left alone.
    if (!platform || controller.StandingOn() == platform) return;
    controller.SetStandingOn(platform);
    PseudoPerspective* perspective = platform->GetComponent<PseudoPerspective>();
    if (!perspective) return;
    const Renderer* renderer = perspective->Renderer();
    const Camera* camera = Camera::Main();
    if (renderer && camera) {
        const Bounds bounds = renderer->Bounds();
        const Vec3 up = camera->GetTransform().Up();
        const Vec3 weights = up * up;
        // The top edge along the camera's up axis: up (0,1,0), centre y 3 and extent y 0.5 give
        // 3.5. Squaring makes the sign of the axis irrelevant.
        controller.SetStandOnInfo(perspective->Collider(),
                                  glm::dot(bounds.Center(), weights) + glm::dot(bounds.Extents(), weights));
    }
    SceneObject* previous = controller.StandingOnPrev();
    if (controller.StandingOn() == previous) return;
    if (previous) {
        if (auto* left = previous->GetComponent<PseudoPerspective>()) left->RemoveChr(&controller.Object());
    }
    perspective->AddChr(controller, std::numeric_limits<float>::max());
}

}  // namespace sl
