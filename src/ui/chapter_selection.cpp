/*
 * Runs the chapter menu from opening to chapter start. Each opening relabels the texts, clears the
 * marks and moves the focus into the list. A row press is resolved through the event system's
 * focus and ends in select, which stores the chapter id and enables OK. OKPressed then rewrites
 * the preference store from that id and hands over to the start screen or the scene loader. The
 * focus held before the opening is put back when the menu is disabled.
 */
#include "ui/chapter_selection.h"

#include <string>
#include <string_view>
#include <variant>

#include "core/game_manager.h"
#include "core/loading_scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "player/character_behavior.h"
#include "ui/story_progress.h"

namespace sl {

namespace {

/// A setting that survives a chapter start, with what is written when it is absent.
struct KeptSetting {
    std::string_view key;
    std::variant<int, float> fallback;
};

// SetupPlayerPrefs walks this table twice, to read before the wipe and to write after it. The
// fallback's type also picks the accessor: 1 goes through GetInt and SetInt, 1.0f through GetFloat
// and SetFloat. A setting that has to survive a chapter start needs a row here.
constexpr KeptSetting kKeptSettings[] = {
    {"MovementMode", 0},
    {"RotationMethod", 1},
    {"FullGameMode", 1},
    {"Bloom", 1},
    {"ColorGrading", 1},
    {"EdgeDetection", 1},
    {"Shadow", 1},
    {"Detail", 2},
    {"BgMusic", 1},
    {"Sfx", 1},
    {"CurrBgMusicVolume", 1.0f},
    {"BGMusicVolumeScale", 1.0f},
    {"SFXVolumeScale", 1.0f},
    {"PlotId", StoryProgress::kNoPlot},
    {"StoryBoardUnlocked", 0},
};

constexpr std::string_view kLevelPrefix = "Level_";
/// Chapter 0 opens at its first stage; the later chapters have none.
constexpr int kFirstChapterStage = 0;
constexpr int kNoStage = -1;

EventSystem* Events() {
    return EventSystem::Current();
}

}  // namespace

void ChapterSelection::Describe(TypeInfo<ChapterSelection>& type) {
    type.Field("List", &ChapterSelection::List)
        .Field("SelectBtn", &ChapterSelection::SelectBtn)
        .Field("Notice", &ChapterSelection::Notice)
        .Field("GameStartOptions", &ChapterSelection::GameStartOptions)
        .Operation("ChapterSelected", &ChapterSelection::ChapterSelected)
        .Operation("OKPressed", &ChapterSelection::OKPressed)
        .Operation("RefreshMenu", &ChapterSelection::RefreshMenu)
        .Operation("Refresh", &ChapterSelection::Refresh);
}

void ChapterSelection::OnWake() {
    RefreshMenu();
}

void ChapterSelection::OnEnable() {
    // Again at each opening: the start screen may have changed the language since the wake.
    RefreshMenu();
    Refresh();
}

void ChapterSelection::OnDisable() {
    EventSystem* events = Events();
    // The focus goes back only if the earlier control still exists.
    if (SceneObject* previous = prevSelectionGo_.Get(); events && previous) events->SetSelected(previous);
}

void ChapterSelection::RefreshMenu() {
    GameManager* game = GameManager::Instance();
    if (!game || !game->SceneSelectionMenu) return;
    auto labels = game->SceneSelectionMenu->find(game->Language);
    // A language without an entry leaves the texts as they are.
    if (labels == game->SceneSelectionMenu->end()) return;
    std::size_t i = 0;
    // Labels are matched by position alone, so adding or moving a text in the menu shifts the
    // labels of those after it.
    for (Text* text : Object().GetComponentsInChildren<Text>()) {
        if (i >= labels->second.size()) break;  // texts past the list keep the scene's text
        text->SetText(labels->second[i++]);
    }
}

void ChapterSelection::Refresh() {
    if (SceneObject* list = List.Get()) {
        for (std::size_t i = 0; i < list->ChildCount(); ++i) {
            SceneObject& row = list->Child(i);
            if (SceneObject* shadow = row.FindChild(kShadowName)) shadow->SetActive(false);
            // Rows 0 to 4 can be pressed; row 5 and later can't.
            if (Button* button = row.GetComponent<Button>()) button->SetInteractable(int(i) < kChapterCount);
        }
    }
    EventSystem* events = Events();
    // Has to be read before the focus moves to the first row below, or closing the menu would hand
    // the focus to its own row.
    if (events) prevSelectionGo_ = events->Selected();
    // chapterId_ keeps its last value here; the inert button is what holds OK back until select
    // has run.
    if (Button* ok = SelectBtn.Get()) ok->SetInteractable(false);
    if (SceneObject* notice = Notice.Get()) notice->SetActive(true);
    // Keys and pads need a focus inside the menu; the first row takes it without being chosen.
    SceneObject* list = List.Get();
    if (events && list && list->ChildCount() > 0) events->SetSelected(&list->Child(0));
}

void ChapterSelection::ChapterSelected() {
    EventSystem* events = Events();
    SceneObject* focused = events ? events->Selected() : nullptr;
    // The focused object must be a direct child of the list. A control nested deeper in a row
    // isn't taken as a choice.
    if (!focused || !List || focused->Parent() != List.Get()) return;
    select(int(focused->SiblingIndex()));
}

// An id outside the list changes nothing. The old marks are cleared first, so one row at most
// stays marked.
void ChapterSelection::select(int id) {
    SceneObject* list = List.Get();
    if (!list || id < 0 || std::size_t(id) >= list->ChildCount()) return;
    resetList();
    SceneObject& row = list->Child(std::size_t(id));
    if (SceneObject* shadow = row.FindChild(kShadowName)) shadow->SetActive(true);
    if (EventSystem* events = Events()) events->SetSelected(&row);
    chapterId_ = id;
    if (Button* ok = SelectBtn.Get()) ok->SetInteractable(true);
}

void ChapterSelection::resetList() {
    SceneObject* list = List.Get();
    if (!list) return;
    for (std::size_t i = 0; i < list->ChildCount(); ++i) {
        if (SceneObject* shadow = list->Child(i).FindChild(kShadowName)) shadow->SetActive(false);
    }
}

void ChapterSelection::OKPressed() {
    // The sl:: is needed because the member GameStartOptions hides the type of the same name
    // inside this class.
    if (sl::GameStartOptions* options = GameStartOptions.Get()) {
        // The store has to hold the new chapter before ContinueGame goes on from it.
        SetupPlayerPrefs();
        options->ContinueGame();
        return;
    }
    GameManager* game = GameManager::Instance();
    if (game) {
        // Inside a level, the running game is unpaused and stopped and the player is hidden before
        // the store is rewritten and the scene replaced.
        game->UnPause(true, true, true);
        game->InLevelRunning = false;
        if (CharacterBehavior* player = game->Player()) player->Object().SetActive(false);
        game->LevelStop();
    }
    SetupPlayerPrefs();
    // Chapter 3 loads "Level_3".
    LoadingSceneManager::LoadScene(std::string(kLevelPrefix) + std::to_string(chapterId_), true, false, true);
}

// Works in three passes: read the kept settings, wipe, write them back. An absent key comes back
// with its fallback, so a missing "Detail" is stored as 2 afterwards.
void ChapterSelection::SetupPlayerPrefs() {
    PrefStore& prefs = Prefs();
    std::variant<int, float> kept[std::size(kKeptSettings)];
    for (std::size_t i = 0; i < std::size(kKeptSettings); ++i) {
        const KeptSetting& setting = kKeptSettings[i];
        if (const int* fallback = std::get_if<int>(&setting.fallback)) {
            kept[i] = prefs.GetInt(setting.key, *fallback);
        } else {
            kept[i] = prefs.GetFloat(setting.key, std::get<float>(setting.fallback));
        }
    }
    // The values above must be in memory by now, as the wipe would take them.
    if (GameManager* game = GameManager::Instance()) game->DeleteAllPlayerPrefs();
    for (std::size_t i = 0; i < std::size(kKeptSettings); ++i) {
        if (const int* value = std::get_if<int>(&kept[i])) {
            prefs.SetInt(kKeptSettings[i].key, *value);
        } else {
            prefs.SetFloat(kKeptSettings[i].key, std::get<float>(kept[i]));
        }
    }
    // Written after the wipe so that it can't remove them. Chapter 0 stores stage 0; chapter 3
    // stores NextLevelId 3 and stage -1.
    prefs.SetInt("NextLevelId", chapterId_);
    prefs.SetInt("InLevel", 1);
    prefs.SetInt("CurrentStageId", chapterId_ == 0 ? kFirstChapterStage : kNoStage);
}

// Closing is plain deactivation; OnDisable then gives the focus back.
void ChapterSelection::OnCancel() {
    Object().SetActive(false);
}

}  // namespace sl
