/*
 * Chooses the material's render queue anew on each step: QueueId while the controller collides
 * with the mirror world, kNormalQueue otherwise. It does nothing without a controller on its own
 * object or a renderer with materials.
 */
#include "world/effects/render_queue.h"

#include "platform/render/material_list.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "player/quillo_controller.h"

namespace sl {

void RenderQueue::OnWake() {
    controller_ = Ref<QuilloController>(GetComponent<QuilloController>());
}

void RenderQueue::OnStep() {
    Renderer* shown = renderer.Get();
    QuilloController* controller = controller_.Get();
    MaterialList* list = shown ? MaterialsOf(*shown) : nullptr;
    if (!list || !controller) return;
    list->Material()->SetRenderQueue(controller->CollideWithMirrorWorld() ? QueueId : kNormalQueue);
}

}  // namespace sl
