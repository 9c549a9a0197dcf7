/*
 * Registers the scene layer's component types under the names by which the registry lists them.
 */
#include "platform/scene/scene_types.h"

#include "platform/scene/camera.h"
#include "platform/scene/renderer.h"
#include "platform/scene/type_info.h"

namespace sl {

void RegisterSceneTypes(TypeRegistry& registry) {
    registry.Add<Camera>("Camera");
    registry.Add<MeshRenderer>("MeshRenderer");
}

}  // namespace sl
