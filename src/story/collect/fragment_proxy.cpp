/*
 * Passes a trigger touch to the host fragment's OnGet when the collider is on the walker proxy
 * layer and its parent, if it has one, is tagged "Player".
 */
#include "story/collect/fragment_proxy.h"

#include "level/walker_contact.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "story/fragment.h"

namespace sl {

void FragmentProxy::OnTriggerEnter(Collider& other) {
    if (!OnWalkerProxyLayer(other)) return;
    const SceneObject* parent = other.Object().Parent();
    if (parent && !parent->CompareTag("Player")) return;
    if (Fragment* host = FragmentHost.Get()) host->OnGet();
}

}  // namespace sl
