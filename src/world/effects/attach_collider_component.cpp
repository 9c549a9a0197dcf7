/*
 * Walks the tree below its object on enabling, destroying children whose name matches a
 * switched-on branch and descending only into those it keeps.
 */
#include "world/effects/attach_collider_component.h"

#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace sl {

void AttachColliderComponent::OnEnable() {
    Strip(Object());
}

void AttachColliderComponent::Strip(SceneObject& node) {
    // The child list changes under removals: walk a copy taken first.
    std::vector<Ref<SceneObject>> children;
    children.reserve(node.ChildCount());
    for (std::size_t i = 0; i < node.ChildCount(); ++i) children.emplace_back(&node.Child(i));
    for (const Ref<SceneObject>& child : children) {
        SceneObject* object = child.Get();
        // An entry of the copy may be gone by the time its turn comes.
        if (!object) continue;
        // Names must match exactly: "Models2" is kept and searched further.
        const bool models = DestroyModels && object->Name() == kModels;
        const bool logics = DestroyLogics && object->Name() == kLogics;
        if (models || logics)
            Engine::Current().DestroyImmediate(*object);
        else
            Strip(*object);
    }
}

}  // namespace sl
