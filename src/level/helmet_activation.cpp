/*
 * Carries out one helmet change on each enable, through the player's CharacterLightPorts. The
 * change itself comes first and the abandon step after it, so abandon has the last word over both
 * helmet objects and the stored state. Without a player or its ports nothing happens, and the
 * stored key stays too.
 */
#include "level/helmet_activation.h"

#include "mechanisms/light/character_light_ports.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
}  // namespace

void HelmetActivation::Describe(TypeInfo<HelmetActivation>& type) {
    type.Field("activate", &HelmetActivation::activate)
        .Field("abandon", &HelmetActivation::abandon)
        .Field("lighten", &HelmetActivation::lighten)
        .Field("hideDarkWhenlighten", &HelmetActivation::hideDarkWhenlighten);
}

void HelmetActivation::OnEnable() {
    SceneObject* player = Engine::Current().FindWithTag(kPlayerTag);
    CharacterLightPorts* ports = player ? player->GetComponent<CharacterLightPorts>() : nullptr;
    if (!ports) return;
    if (!activate) {
        ports->DeactivateHeadHelmet();
    } else if (lighten) {
        ports->ActivateHeadHelmet(true, hideDarkWhenlighten);
    } else {
        // With the light off, hideDarkWhenlighten is not consulted.
        ports->ActivateHeadHelmet(false, true);
    }
    if (!abandon) return;
    // Even with activate set, both helmets end up hidden.
    if (SceneObject* lit = ports->HelmetLight.Get()) lit->SetActive(false);
    if (SceneObject* dark = ports->HelmetDark.Get()) dark->SetActive(false);
    // The next level start then restores no helmet.
    Prefs().DeleteKey(CharacterLightPorts::kStatusKey);
}

}  // namespace sl
