/*
 * Gives each direct child a `PseudoPerspective` at wake; a child that already has one is skipped,
 * so none gets a second.
 */
#include "mechanisms/path/platform_group.h"

#include "perspective/pseudo_perspective.h"
#include "platform/scene/scene_object.h"

namespace sl {

void PlatformGroup::OnWake() {
    for (std::size_t i = 0; i < Object().ChildCount(); ++i) {
        SceneObject& child = Object().Child(i);
        if (!child.GetComponent<PseudoPerspective>()) child.AddComponent<PseudoPerspective>();
    }
}

}  // namespace sl
