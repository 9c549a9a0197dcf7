/*
 * Forwards what happens to a child renderer to the projection component and controller found above
 * it at wake-up. Contacts with the "CullingCam" volume set their visible flags through SetVisible,
 * while the renderer's own visibility changes go through PassVisibility, which needs a level with
 * UseUpdateCulling on.
 */
#include "perspective/pseudo_perspective_renderer.h"

#include "core/level_manager.h"
#include "perspective/projection_view.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "player/quillo_controller.h"

namespace sl {

PseudoPerspective* PseudoPerspectiveRenderer::Projection() const {
    return pp_.Get();
}
QuilloController* PseudoPerspectiveRenderer::Controller() const {
    return controller_.Get();
}

// Either lookup may find nothing, so both relays test each target separately.
void PseudoPerspectiveRenderer::OnWake() {
    pp_ = Object().GetComponentInParent<PseudoPerspective>();
    controller_ = Object().GetComponentInParent<QuilloController>();
}

void PseudoPerspectiveRenderer::OnTriggerEnter(Collider& other) {
    if (other.Object().CompareTag("CullingCam")) SetVisible(true);
}

// Repeating the flag during contact restores it if leaving one volume cleared it while another
// still overlaps.
void PseudoPerspectiveRenderer::OnTriggerStay(Collider& other) {
    if (other.Object().CompareTag("CullingCam")) SetVisible(true);
}

void PseudoPerspectiveRenderer::OnTriggerExit(Collider& other) {
    if (other.Object().CompareTag("CullingCam")) SetVisible(false);
}

void PseudoPerspectiveRenderer::SetVisible(bool visible) {
    if (PseudoPerspective* pp = pp_.Get()) pp->SetVisible(visible);
    if (QuilloController* controller = controller_.Get()) controller->SetVisible(visible);
}

void PseudoPerspectiveRenderer::OnBecameVisible() {
    PassVisibility(true);
}
void PseudoPerspectiveRenderer::OnBecameInvisible() {
    PassVisibility(false);
}

void PseudoPerspectiveRenderer::PassVisibility(bool visible) {
    LevelManager* level = ProjectionView::Level();
    // Without a level the change is dropped, not stored for later.
    if (!level || !level->UseUpdateCulling) return;
    // Through the base, whose notifications are public.
    if (Component* pp = pp_.Get()) visible ? pp->OnBecameVisible() : pp->OnBecameInvisible();
    if (Component* controller = controller_.Get())
        visible ? controller->OnBecameVisible() : controller->OnBecameInvisible();
}

}  // namespace sl
