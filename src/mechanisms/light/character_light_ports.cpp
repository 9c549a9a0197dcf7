/*
 * Switches the character's ports, head light and helmet models together and keeps the helmet
 * choice in the store. Waking hides everything first and then restores the stored helmet, which
 * may light the head port again. Later calls from level pieces change the state, and the level's
 * save event reads the helmets actually shown and writes them out. Every frame the ports are
 * turned to the camera.
 */
#include "mechanisms/light/character_light_ports.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "mechanisms/light/light_link_port.h"
#include "platform/render/light.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

namespace {
// Asks for the helmet's own switch, not its parents', so a helmet on a hidden character still
// counts as shown when saving.
bool Shown(const Ref<SceneObject>& helmet) {
    const SceneObject* object = helmet.Get();
    return object && object->ActiveSelf();
}

void SetShown(const Ref<SceneObject>& helmet, bool shown) {
    if (SceneObject* object = helmet.Get()) object->SetActive(shown);
}

void SwitchLight(const Ref<Light>& light, bool on) {
    if (Light* headLight = light.Get()) headLight->SetEnabled(on);
}
}  // namespace

void CharacterLightPorts::Describe(TypeInfo<CharacterLightPorts>& type) {
    type.Field("HeadLightPort", &CharacterLightPorts::HeadLightPort)
        .Field("FeetLightPort", &CharacterLightPorts::FeetLightPort)
        .Field("HeadLight", &CharacterLightPorts::HeadLight)
        .Field("HelmetDark", &CharacterLightPorts::HelmetDark)
        .Field("HelmetLight", &CharacterLightPorts::HelmetLight)
        .Field("HeadLightOccluded", &CharacterLightPorts::HeadLightOccluded)
        .Operation("DeactivateHeadHelmet", &CharacterLightPorts::DeactivateHeadHelmet);
}

void CharacterLightPorts::OnWake() {
    ActivatePorts(false, false);
    SwitchLight(HeadLight, false);
    SetShown(HelmetDark, false);
    SetShown(HelmetLight, false);
    // Must come last: the lines above hide both helmets and would undo what the restore shows.
    RestoreHelmet();
}

void CharacterLightPorts::RestoreHelmet() {
    const GameManager* game = GameManager::Instance();
    if ((game && game->DeletePlayerPrefs) || !Prefs().HasKey(kStatusKey)) return;
    const int status = Prefs().GetInt(kStatusKey);
    if (status == kDarkHelmet) {
        ActivateHeadHelmet(false, true);
        return;
    }
    // Any other value shows both helmets without lighting the port.
    const bool lit = status == kLitHelmet;
    // ActivateHeadHelmet takes "hide the dark one" as its second argument, so status 1 shows the
    // lit helmet alone and status 2 shows both.
    ActivateHeadHelmet(true, lit);
    LightLinkPort* head = HeadLightPort.Get();
    if (!lit || !head) return;
    // The object is switched on before the port is lit, so any wake-up of the port comes ahead of
    // the lighting.
    head->Object().SetActive(true);
    head->ForceLighten(true);
}

void CharacterLightPorts::OnEnable() {
    if (LevelManager* level = LevelManager::Instance()) {
        level->OnPrefsClear.Add(this, &CharacterLightPorts::OnLevelPrefsClear);
        level->OnPrefsSave.Add(this, &CharacterLightPorts::OnLevelPrefsSave);
    }
}

void CharacterLightPorts::OnDisable() {
    if (LevelManager* level = LevelManager::Instance()) {
        level->OnPrefsClear.RemoveAll(*this);
        level->OnPrefsSave.RemoveAll(*this);
    }
}

void CharacterLightPorts::OnLevelPrefsClear() {
    Prefs().DeleteKey(kStatusKey);
}

void CharacterLightPorts::OnLevelPrefsSave() {
    if (!HeadLightPort || !FeetLightPort) return;
    PrefStore& store = Prefs();
    // Lit and dark shown give 2, lit alone 1, dark alone 0. With neither shown no status is set,
    // and the value already in the store remains.
    if (Shown(HelmetLight)) {
        store.SetInt(kStatusKey, Shown(HelmetDark) ? kBothHelmets : kLitHelmet);
    } else if (Shown(HelmetDark)) {
        store.SetInt(kStatusKey, kDarkHelmet);
    }
    store.Save();
}

void CharacterLightPorts::OnStep() {
    Camera* camera = Camera::Main();
    if (!camera || !camera->Object().ActiveSelf() || !HeadLightPort || !FeetLightPort) return;
    // The ports face the camera, as the ports' camera-angle test asks of them.
    const Vec3 facing = -camera->GetTransform().Forward();
    HeadLightPort->GetTransform().SetForward(facing);
    FeetLightPort->GetTransform().SetForward(facing);
}

// Does not ask HeadLightOccluded, so the activator that raised the flag can still light the port.
// With enablePointLight false the head light keeps its state in both directions.
void CharacterLightPorts::ActivateHeadLight(bool activate, bool enablePointLight) {
    LightLinkPort* head = HeadLightPort.Get();
    if (!head) return;
    head->Object().SetActive(activate);
    if (activate) {
        head->ForceLighten(true);
    } else {
        head->Darken(false, false);
        head->ResetLinkPort();
    }
    if (enablePointLight) SwitchLight(HeadLight, activate);
}

void CharacterLightPorts::ActivatePorts(bool activate, bool enableHeadLight) {
    LightLinkPort* head = HeadLightPort.Get();
    LightLinkPort* feet = FeetLightPort.Get();
    // Occlusion blocks hiding as well as showing; a missing port on either side also leaves
    // everything unchanged.
    if (!head || !feet || HeadLightOccluded) return;
    if (activate) {
        head->Object().SetActive(true);
        feet->Object().SetActive(true);
        if (enableHeadLight) SwitchLight(HeadLight, true);
        return;
    }
    feet->Object().SetActive(false);
    // The feet port is already hidden at this point. A lit head port returns here, which also
    // keeps its head light on.
    if (head->bLighten) return;
    head->Object().SetActive(false);
    if (enableHeadLight) SwitchLight(HeadLight, false);
}

// Hides both helmets first, so the result does not depend on what was shown before. The status is
// set in the store without a Save; OnLevelPrefsSave does that.
void CharacterLightPorts::ActivateHeadHelmet(bool lighten, bool hideDarkWheLight) {
    SetShown(HelmetDark, false);
    SetShown(HelmetLight, false);
    PrefStore& store = Prefs();
    if (!lighten) {
        SetShown(HelmetDark, true);
        store.SetInt(kStatusKey, kDarkHelmet);
        return;
    }
    SetShown(HelmetLight, true);
    store.SetInt(kStatusKey, kLitHelmet);
    // The status rises from 1 to 2 only when a dark helmet exists to be shown, so the stored value
    // matches the models.
    if (HelmetDark && !hideDarkWheLight) {
        SetShown(HelmetDark, true);
        store.SetInt(kStatusKey, kBothHelmets);
    }
}

void CharacterLightPorts::DeactivateHeadHelmet() {
    LightLinkPort* head = HeadLightPort.Get();
    // Without a head port the helmet and the head light are left alone too.
    if (!head) return;
    head->Darken(false, true);
    head->Object().SetActive(false);
    SwitchLight(HeadLight, false);
    // Stores status 0, so the next restore shows the dark helmet and does not light the port.
    ActivateHeadHelmet(false, true);
}

}  // namespace sl
