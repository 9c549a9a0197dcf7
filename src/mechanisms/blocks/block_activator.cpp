/*
 * Each trigger-stay callback checks the camera, the view direction and the visitor's layer, and
 * only then writes the block's kinematic flag.
 */
#include "mechanisms/blocks/block_activator.h"

#include "level/walker_contact.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

void BlockActivator::Describe(TypeInfo<BlockActivator>& type) {
    type.Field("block", &BlockActivator::block)
        .Field("Activate", &BlockActivator::Activate)
        .Field("CameraDir", &BlockActivator::CameraDir);
}

void BlockActivator::OnTriggerStay(Collider& other) {
    Camera* camera = Camera::Main();
    Rigidbody* body = block.Get();
    if (!camera || !body) return;
    // The sign counts here: a camera facing the opposite way gives a negative dot product.
    // `CameraDir` is not normalised, so 0.9 means about 26 degrees only when it has unit length.
    if (glm::dot(camera->GetTransform().Forward(), CameraDir) < kViewAlignment) return;
    if (!OnWalkerProxyLayer(other)) return;
    body->SetIsKinematic(!Activate);
}

}  // namespace sl
