/*
 * Runs the start menu: which options are offered, their labels, the language choice and the
 * hand-over to a new or continued game. OnWake decides from stored keys whether Continue and the
 * story board are offered and keeps the buttons disabled; OnStart begins the fade-in.
 * OnGameSettingsInited fills the language list, and a change there goes through ToggleLanguage to
 * ReloadTexts, which fetches the labels again. StartNewGame and ContinueGame end in the same
 * fade-out with a different flag, but the first wipes the store before it.
 */
#include "ui/game_start_options.h"

#include <filesystem>
#include <system_error>

#include "core/files/startup_config_files.h"
#include "core/game_manager.h"
#include "core/qv_fade.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/event_system.h"
#include "story/story.h"
#include "ui/contact_email.h"
#include "ui/name_text_dialog.h"

namespace sl {

namespace {

constexpr std::string_view kQuestionPath = "Panel/Question";
constexpr std::string_view kButtonsPath = "Panel/Btns";
constexpr std::string_view kCancelButton = "Btn_Cancel";
constexpr std::string_view kOkayButton = "Btn_Okay";
constexpr std::string_view kSnapshotFolder = "Checkpoints";

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

template <class T>
void SetObjectActive(const Ref<T>& component, bool active) {
    if (T* c = component.Get()) c->Object().SetActive(active);
}

/// The text on the first child of `object`, or none.
Text* FirstChildText(SceneObject* object) {
    if (!object || object->ChildCount() == 0) return nullptr;
    return object->Child(0).GetComponent<Text>();
}

bool IntKeyIs(std::string_view key, auto&& holds) {
    return Prefs().HasKey(key) && holds(Prefs().GetInt(key));
}

bool IsDirectLevel(int id) {
    return id >= 1 && id <= GameStartOptions::kLastLevelId;
}

}  // namespace

// One of three traces of an earlier game is enough: being in a level, standing at the continue
// stage, or a next level from 1 to kLastLevelId.
bool GameStartOptions::CanContinue() {
    return IntKeyIs("InLevel", [](int v) { return v > 0; }) ||
           IntKeyIs("CurrentStageId", [](int v) { return v == kContinueStageId; }) ||
           IntKeyIs("NextLevelId", IsDirectLevel);
}

// Full game mode goes to the office whatever level is stored. Otherwise a NextLevelId of 1 gives
// "Level_1", and a missing or out-of-range id falls back to "Level_0".
std::string GameStartOptions::ContinueSceneName() const {
    if (GameManager::FullGameMode()) return OfficeSceneName;
    if (IntKeyIs("NextLevelId", IsDirectLevel))
        return "Level_" + std::to_string(Prefs().GetInt("NextLevelId"));
    return "Level_0";
}

void GameStartOptions::OnWake() {
    if (SceneObject* music = Music.Get()) {
        for (AudioSource* source : music->GetComponentsInChildren<AudioSource>(true))
            clipsOptions_.emplace_back(source);
        for (SoundEmitter* emitter : music->GetComponentsInChildren<SoundEmitter>(true))
            eventOptions_.emplace_back(emitter);
    }
    SetObjectActive(StoryBoard, IntKeyIs("StoryBoardUnlocked", [](int v) { return v > 0; }));
    const bool canContinue = CanContinue();
    SetObjectActive(Continue, canContinue);
    if (canContinue) ShowDelay = ShowDelayCanContinue;
    SetObjectActive(Select, true);
    for (const Ref<Button>& button : {Select, New, Continue, StoryBoard, Quit}) {
        if (Button* b = button.Get()) b->SetInteractable(false);
    }
    for (const Ref<SceneObject>& dialog :
         {NewGameConfirmUI, SelectGameModeUI, GameModeConfirmUI, SelectSceneUI, CheckPointsUI})
        SetActive(dialog, false);
}

void GameStartOptions::OnStart() {
    if (!New || !Continue) return;
    ClearFocus();
    Start(FadeInOptions());
}

void GameStartOptions::ClearFocus() {
    if (EventSystem* events = EventSystem::Current()) events->SetSelected(nullptr);
}

std::vector<Button*> GameStartOptions::MainButtons() const {
    std::vector<Button*> buttons;
    for (const Ref<Button>& button : {New, Continue, StoryBoard, Quit, Select}) {
        if (Button* b = button.Get()) buttons.push_back(b);
    }
    return buttons;
}

void GameStartOptions::SetButtonsInteractable(bool interactable) {
    for (Button* button : MainButtons()) button->SetInteractable(interactable);
}

// The order is that of the lines in StartOptionsMenu: six titles, then the confirm dialog's
// question, cancel and okay. Missing texts stay in as null, because leaving one out would shift
// the later labels onto the wrong targets.
std::vector<Text*> GameStartOptions::LabelTargets() const {
    std::vector<Text*> targets{NewTitle.Get(),  ContinueTitle.Get(),      StoryBoardTitle.Get(),
                               QuitTitle.Get(), SelectChapterTitle.Get(), CheckPointTitle.Get()};
    SceneObject* confirm = NewGameConfirmUI.Get();
    SceneObject* buttons = confirm ? confirm->FindChild(kButtonsPath) : nullptr;
    targets.push_back(confirm ? FirstChildText(confirm->FindChild(kQuestionPath)) : nullptr);
    targets.push_back(buttons ? FirstChildText(buttons->FindChild(kCancelButton)) : nullptr);
    targets.push_back(buttons ? FirstChildText(buttons->FindChild(kOkayButton)) : nullptr);
    return targets;
}

void GameStartOptions::RefreshStartOptionsMenu() {
    GameManager* game = GameManager::Instance();
    if (!game || !game->StartOptionsMenu() || game->StartOptionsMenu()->empty()) return;
    const GameManager::Lines& labels = *game->StartOptionsMenu();
    const std::vector<Text*> targets = LabelTargets();
    if (labels.size() < targets.size())
        log::Warn("GameStartOptions: {} start-option labels of {}; the rest keep their scene texts",
                  labels.size(), targets.size());
    // Stops at the shorter list: with 7 labels for the 9 targets, indexes 0 to 6 are set, and
    // cancel and okay keep their scene texts.
    for (std::size_t i = 0; i < targets.size() && i < labels.size(); ++i) {
        if (targets[i]) targets[i]->SetText(labels[i]);
    }
}

void GameStartOptions::OnGameSettingsInited() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    if (Dropdown* dropdown = LanguageOption.Get(); dropdown && game->LanguageSupported()) {
        const GameManager::LanguageTable& languages = *game->LanguageSupported();
        std::vector<std::string> names;
        int position = -1;
        for (const auto& [key, name] : languages) {
            // Names are added in table order, so the count so far is this entry's option index: at
            // the third entry two names are already in and position is 2.
            if (key == game->Language) position = static_cast<int>(names.size());
            names.push_back(name);
        }
        dropdown->Options = std::move(names);
        // An unlisted language has no option to select: no option is shown as chosen.
        if (position < 0) {
            log::Warn("GameStartOptions: the language \"{}\" is not listed", game->Language);
        } else {
            // Set without notifying, since a notification would run an attached ToggleLanguage and
            // reload the texts although nobody chose a language.
            dropdown->SetValueWithoutNotify(position);
            dropdown->RefreshShownValue();
        }
        // The settings may arrive more than once; a second listener would reload everything twice
        // per change.
        if (!languageHandlerAttached_) {
            dropdown->OnValueChanged.listeners.Add(*this, [this](int id) { ToggleLanguage(id); });
            languageHandlerAttached_ = true;
        }
    }
    RefreshStartOptionsMenu();
}

// The id is an option index, while the game stores the table key, so the option's text is matched
// back to its key. The shown names must therefore differ, as the first match wins.
void GameStartOptions::ToggleLanguage(int id) {
    GameManager* game = GameManager::Instance();
    Dropdown* dropdown = LanguageOption.Get();
    if (!game || !dropdown || !game->LanguageSupported()) return;
    if (id < 0 || static_cast<std::size_t>(id) >= dropdown->Options.size()) {
        log::Warn("GameStartOptions: no language option {}", id);
        return;
    }
    const std::string& name = dropdown->Options[static_cast<std::size_t>(id)];
    for (const auto& [key, shown] : *game->LanguageSupported()) {
        if (shown != name) continue;
        game->Language = key;
        Prefs().SetString("Language", key);
        break;
    }
    RefreshStartOptionsMenu();
    if (Story* story = Story::Instance()) story->InitDiary();
    ReloadTexts(*game);
}

void GameStartOptions::ReloadTexts(GameManager& game) {
    StartupConfigFiles::ReloadStartOptions(game);
    // The new labels need not be there yet when the reload call returns, so a routine waits for
    // them.
    Start(RelabelWhenLoaded());
    for (NameTextDialog* dialog : Object().GetComponentsInChildren<NameTextDialog>(true)) dialog->Reload();
    for (ContactEmail* contact : Object().GetComponentsInChildren<ContactEmail>(true)) contact->Reload();
}

Routine GameStartOptions::RelabelWhenLoaded() {
    co_await Until([] {
        GameManager* game = GameManager::Instance();
        return !game || (game->StartOptionsMenu() && !game->StartOptionsMenu()->empty());
    });
    RefreshStartOptionsMenu();
}

void GameStartOptions::NewGame() {
    Button* cont = Continue.Get();
    SceneObject* confirm = NewGameConfirmUI.Get();
    // A visible Continue means there is a game to lose, so the confirm dialog comes first;
    // otherwise the mode choice opens at once.
    if (cont && cont->Object().ActiveInHierarchy() && confirm) {
        confirm->SetActive(true);
        SceneObject* buttons = confirm->FindChild(kButtonsPath);
        SceneObject* cancel = buttons ? buttons->FindChild(kCancelButton) : nullptr;
        // Focus starts on cancel, so a confirm key pressed at once does not accept the new game.
        if (EventSystem* events = EventSystem::Current(); events && cancel) events->SetSelected(cancel);
        return;
    }
    SetActive(SelectGameModeUI, true);
}

void GameStartOptions::SelectGameMode(int v) {
    if (GameManager::Instance()) GameManager::SetFullGameMode(v == 1);
}

void GameStartOptions::StartNewGame() {
    // Tested before the wipe, so a menu without DirectorStart loses no stored values.
    if (!DirectorStart) return;
    PrefStore& store = Prefs();
    // Three values are read before the wipe and written after it. A store with FullGameMode 0 and
    // PlotId 4 still holds 0 and 4 afterwards; absent values come back as 1 for FullGameMode, -1
    // for PlotId and 0 for StoryBoardUnlocked.
    fullGame_ = !store.HasKey("FullGameMode") || store.GetInt("FullGameMode") == 1;
    const int plotId = store.GetInt("PlotId", -1);
    const int storyBoard = store.GetInt("StoryBoardUnlocked", 0);
    GameManager* game = GameManager::Instance();
    if (game) game->DeleteAllPlayerPrefs();
    if (game) store.SetString("Language", game->Language);
    store.SetInt("FullGameMode", fullGame_ ? 1 : 0);
    store.SetInt("PlotId", plotId);
    store.SetInt("StoryBoardUnlocked", storyBoard);
    store.Save();
    StartFaderFade();
    Start(FadeOutOptions(true));
}

// Leaves the store as it is, so CheckpointsMenu can replay a snapshot first and then call this.
void GameStartOptions::ContinueGame() {
    StartFaderFade();
    Start(FadeOutOptions(false));
}

void GameStartOptions::StartFaderFade() {
    if (!Fader) return;
    Start(QvFade::FadeImage(Fader, FadeTime, Color(0, 0, 0, 1), false, false));
}

void GameStartOptions::SelectScene() {
    SetActive(SelectSceneUI, true);
}

void GameStartOptions::CheckPoints() {
    SetActive(CheckPointSelection, true);
}

void GameStartOptions::SelectCheckPoint() {
    SetActive(CheckPointSelection, true);
}

void GameStartOptions::ShowStoryBoard() {
    if (Story* story = Story::Instance()) story->ShowStoryBoard();
}

void GameStartOptions::HideStoryBoard() {
    if (Story* story = Story::Instance()) story->HideBoard();
}

// Asks the game manager first; without one the snapshot folder is searched for a regular ".txt"
// file, and the first hit is enough.
bool GameStartOptions::HasCheckPoints() const {
    if (GameManager* game = GameManager::Instance()) return game->HasCheckPoints();
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(GameManager::DataPath()) / kSnapshotFolder;
    // With the error argument a missing folder yields an end iterator instead of an exception, so
    // the loop is skipped and the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && entry.path().extension() == ".txt") return true;
    }
    return false;
}

}  // namespace sl
