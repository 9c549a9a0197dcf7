/*
 * Copies the zone's four values into the scene-wide RenderSettings when the player enters. They
 * are shared state, so the zone entered last decides them.
 */
#include "world/sky/fog.h"

#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"

namespace sl {

void Fog::Describe(TypeInfo<Fog>& type) {
    type.Field("fog", &Fog::fog)
        .Field("fogMode", &Fog::fogMode)
        .Field("fogColor", &Fog::fogColor)
        .Field("fogDensity", &Fog::fogDensity);
}

void Fog::OnTriggerEnter(Collider& other) {
    const SceneObject& entering = other.Object();
    // Tag and behaviour must both sit on the collider's own object; a tagged part without the
    // behaviour is ignored.
    if (entering.Tag() != "Player" || !entering.GetComponent<CharacterBehavior>()) return;
    RenderSettings::SetFog(fog);
    RenderSettings::SetFogMode(fogMode);
    RenderSettings::SetFogColor(fogColor);
    RenderSettings::SetFogDensity(fogDensity);
}

}  // namespace sl
