/*
 * Registers the drawing module's components with the type registry, each under a fixed name.
 */
#include "platform/render/render_types.h"

#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material_list.h"
#include "platform/render/model_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_targets.h"
#include "platform/render/sprite_renderer.h"

namespace sl {

void RegisterRenderTypes(TypeRegistry& registry) {
    // The string is spelled out apart from the class, so renaming a class does not change the name
    // its type is registered under.
    registry.Add<Light>("Light");
    registry.Add<SceneLighting>("SceneLighting");
    registry.Add<Skybox>("Skybox");
    registry.Add<MeshMaterials>("MeshMaterials");
    registry.Add<CameraTarget>("CameraTarget");
    registry.Add<SpriteRenderer>("SpriteRenderer");
    registry.Add<LineRenderer>("LineRenderer");
    registry.Add<ParticleSystem>("ParticleSystem");
    registry.Add<ModelRenderer>("ModelRenderer");
}

}  // namespace sl
