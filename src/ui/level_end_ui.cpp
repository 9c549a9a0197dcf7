/*
 * Drives the end of a level, from the panel's waking to the button that leaves it. Waking starts
 * the label load, whose text comes back through Parse; enabling takes the focus, blocks pausing
 * and records the next level; disabling allows pausing again. ContinueGame, QuitGame and an
 * application quit while the panel is up all go through ClearAllLevelPlayerPrefs, so the level is
 * cleared before it is left. With an office hub, waking, enabling and disabling just deactivate
 * the object.
 */
#include "ui/level_end_ui.h"

#include <vector>

#include "core/files/localized_text_loader.h"
#include "core/files/text_split.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/loading_scene_manager.h"
#include "online/sdk_manager.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "story/office.h"

namespace sl {

namespace {
constexpr std::string_view kNextLevelKey = "NextLevelId";
}

void LevelEndUI::Describe(TypeInfo<LevelEndUI>& type) {
    type.Field("Notice", &LevelEndUI::Notice)
        .Field("Continue", &LevelEndUI::Continue)
        .Field("Quit", &LevelEndUI::Quit)
        .Field("ContinueBtn", &LevelEndUI::ContinueBtn)
        .Field("QuitBtn", &LevelEndUI::QuitBtn)
        .Field("NextLevelName", &LevelEndUI::NextLevelName)
        .Operation("ContinueGame", &LevelEndUI::ContinueGame)
        .Operation("QuitGame", &LevelEndUI::QuitGame)
        .Operation("ClearAllLevelPlayerPrefs", &LevelEndUI::ClearAllLevelPlayerPrefs)
        .Operation("LoadConf", &LevelEndUI::LoadConf);
}

void LevelEndUI::OnWake() {
    // The hub ends its levels itself.
    if (Office::Instance()) {
        Object().SetActive(false);
        return;
    }
    GameManager* game = GameManager::Instance();
    // Without a language there is no file to choose yet: the scene's texts stay until something
    // runs LoadConf, which the scene can also call as an operation.
    if (game && !game->Language.empty()) LoadConf();
}

void LevelEndUI::OnEnable() {
    if (Office::Instance()) {
        Object().SetActive(false);
        return;
    }
    // Keyboard and pad players start on continue.
    EventSystem* events = EventSystem::Current();
    if (SceneObject* button = ContinueBtn.Get(); events && button) events->SetSelected(button);
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->SetCanPause(false);
    // With CurrentLevelId 3 this stores 4, as soon as the panel shows and without waiting for a
    // button.
    if (HasPrefs()) Prefs().SetInt(kNextLevelKey, game->CurrentLevelId + 1);
}

void LevelEndUI::OnDisable() {
    // With the hub, OnEnable returns before it touches pausing, so pausing is left alone here too.
    if (Office::Instance()) {
        Object().SetActive(false);
        return;
    }
    if (GameManager* game = GameManager::Instance()) game->SetCanPause(true);
}

void LevelEndUI::OnApplicationQuit() {
    // "NextLevelId" already names the next level: quitting now must not keep this level's state,
    // or the next level would resume with it.
    if (IsActiveAndEnabled()) ClearAllLevelPlayerPrefs();
}

void LevelEndUI::LoadConf() {
    LocalizedTextLoader::Request request;
    request.file = std::string(kFile);
    request.perLanguage = true;
    request.errorLine = std::string(kErrorLine);
    // The routine runs on the game manager and can outlive the panel, so the callback holds a Ref
    // and checks it before parsing.
    request.parse = [panel = Ref<LevelEndUI>(this)](const std::string& text) {
        if (LevelEndUI* live = panel.Get()) live->Parse(text);
    };
    // The file's texts arrive a frame after the panel shows; the scene's own would flash before them.
    GameManager* game = GameManager::Instance();
    if (!game) return;
    request.language = game->Language;
    if (LocalizedTextLoader::ReadNow(request)) ShowTexts(false);
    // The request is moved away here, so ReadNow has to use it first. When Start returns false,
    // the texts are shown at once instead of waiting for Parse.
    if (!LocalizedTextLoader::Start(*game, std::move(request))) ShowTexts(true);
}

// Switches the text components and leaves their objects active, so nothing else on those objects
// goes off with them.
void LevelEndUI::ShowTexts(bool show) {
    for (const Ref<Text>* text : {&Notice, &Continue, &Quit}) {
        if (Text* t = text->Get()) t->SetEnabled(show);
    }
}

void LevelEndUI::Parse(const std::string& text) {
    ShowTexts(true);
    // A final line feed makes a fourth line, and the file is then ignored.
    const std::vector<std::string_view> lines = SplitText(text, '\n');
    if (lines.size() != kLineCount) return;
    // Same order as the lines of the file: the first goes to Notice, the last to Quit.
    const Ref<Text>* texts[] = {&Notice, &Continue, &Quit};
    for (std::size_t i = 0; i < kLineCount; ++i) {
        if (Text* t = texts[i]->Get()) t->SetText(std::string(lines[i]));
    }
}

void LevelEndUI::ClearAllLevelPlayerPrefs() {
    if (LevelManager* level = LevelManager::Instance()) {
        level->ClearAllLevelPrefs();
        level->SetEnabled(false);
    }
    if (GameManager* game = GameManager::Instance()) game->LevelStop();
}

void LevelEndUI::ContinueGame() {
    // Checked first: a panel that names no scene must not throw the level away for nothing.
    if (!LoadingSceneManager::IsPlainSceneName(NextLevelName) ||
        !Engine::Current().Scenes().Exists(NextLevelName)) {
        log::Error("LevelEndUI: \"{}\" names no scene to continue with", NextLevelName);
        return;
    }
    ClearAllLevelPlayerPrefs();
    LoadingSceneManager::LoadScene(NextLevelName, true, false, true);
}

// The first taker wins: the SDK before the hub, the hub before the application. The early returns
// keep a second one from quitting as well.
void LevelEndUI::QuitGame() {
    ClearAllLevelPlayerPrefs();
    if (SDKManager* sdk = SDKManager::Instance()) {
        sdk->Logout();
        return;
    }
    if (Office* office = Office::Instance()) {
        office->QuitGame();
        return;
    }
    Engine::Current().Quit();
}

}  // namespace sl
