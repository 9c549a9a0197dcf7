#include "story/office.h"

#include "core/game_manager.h"
#include "platform/math/json_text.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/input_manager.h"

namespace sl {

void Office::Describe(TypeInfo<Office>& type) {
    type.Field("BgSound", &Office::BgSound)
        .Field("UI", &Office::UI)
        .Field("OfficeCamera", &Office::OfficeCamera)
        .Field("Man", &Office::Man)
        .Field("Woman", &Office::Woman)
        .Operation("Close", &Office::Close)
        .Operation("QuitGame", &Office::QuitGame);
}

void Office::Close(bool savePrefs) {
    if (savePrefs) {
        if (OfficeCamera) {
            Prefs().SetString("Target_OfficeCamera", ToJsonText(OfficeCamera->GetTransform().Position()));
            Prefs().SetFloat("Ortho_OfficeCamera", OfficeCamera->OrthographicSize());
        }
        auto store = [](const Ref<SceneObject>& who, const char* target, const char* rotation) {
            if (!who) return;
            Prefs().SetString(target, ToJsonText(who->GetTransform().Position()));
            Prefs().SetString(rotation, ToJsonText(who->GetTransform().Rotation()));
        };
        store(Man, "Target_Man", "Rotation_Man");
        store(Woman, "Target_Woman", "Rotation_Woman");
    }
    if (BgSound) BgSound->SetActive(false);
    if (UI) UI->SetActive(false);
    if (OfficeCamera) OfficeCamera->Object().SetActive(false);
    Object().SetActive(false);
}

void Office::QuitGame() {
    if (GameManager* game = GameManager::Instance()) quitDialogueIndex_ = game->QuitFromLevel();
    if (InputManager* input = InputManager::Instance()) input->SetEnabled(false);
    quitting_ = true;
    // The hub's delayed quit (its dialogue, then the exit) is still to come.
}

}  // namespace sl
