#include "mechanisms/light/character_light_ports.h"

#include "mechanisms/light/light_link_port.h"
#include "platform/render/light.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

void CharacterLightPorts::Describe(TypeInfo<CharacterLightPorts>& type) {
    type.Field("HeadLightPort", &CharacterLightPorts::HeadLightPort)
        .Field("FeetLightPort", &CharacterLightPorts::FeetLightPort)
        .Field("HeadLight", &CharacterLightPorts::HeadLight)
        .Field("HelmetDark", &CharacterLightPorts::HelmetDark)
        .Field("HelmetLight", &CharacterLightPorts::HelmetLight)
        .Field("HeadLightOccluded", &CharacterLightPorts::HeadLightOccluded)
        .Operation("DeactivateHeadHelmet", &CharacterLightPorts::DeactivateHeadHelmet);
}

void CharacterLightPorts::ActivateHeadHelmet(bool lighten, bool hideDarkWheLight) {
    SceneObject* dark = HelmetDark.Get();
    SceneObject* lit = HelmetLight.Get();
    if (dark) dark->SetActive(false);
    if (lit) lit->SetActive(false);
    if (!lighten) {
        if (dark) dark->SetActive(true);
        Prefs().SetInt(kStatusKey, kDarkHelmet);
        return;
    }
    if (lit) lit->SetActive(true);
    Prefs().SetInt(kStatusKey, kLitHelmet);
    if (dark && !hideDarkWheLight) {
        dark->SetActive(true);
        Prefs().SetInt(kStatusKey, kBothHelmets);
    }
}

void CharacterLightPorts::DeactivateHeadHelmet() {
    LightLinkPort* head = HeadLightPort.Get();
    if (!head) return;
    head->Darken(false, true);
    head->Object().SetActive(false);
    if (Light* light = HeadLight.Get()) light->SetEnabled(false);
    ActivateHeadHelmet(false, true);
}

}  // namespace sl
