/*
 * Lets the player pick a level and a checkpoint, or just a checkpoint of the open scene, and
 * starts there. The mode follows from LevelLists: when set, opening the picker starts a routine
 * that loads and parses the table, and OnStep makes the first pick once the rows stand; when
 * empty, OnWake collects the scene's checkpoints. Toggle changes arrive in PickLevel and Pick,
 * which find the row through the focus and store its index. Select checks those indices and the
 * scene name before it touches the saved progress, then rewrites the store and loads the scene.
 */
#include "ui/check_point_selection.h"

#include <algorithm>

#include "core/files/localized_text_loader.h"
#include "core/game_manager.h"
#include "core/loading_scene_manager.h"
#include "level/check_point.h"
#include "platform/math/number_text.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "ui/story_progress.h"

namespace sl {

namespace {

// The same name stops and starts the routine, so a reopened picker replaces a load still under
// way.
constexpr std::string_view kLoadRoutine = "LoadLevelCheckPointsFile";
constexpr std::string_view kSceneRowPrefix = "CheckPoint_";
constexpr std::string_view kLevelPrefix = "Level_";
/// The spawn keys of a previous checkpoint, which would override the chosen one.
constexpr std::string_view kSpawnKeys[] = {"CheckPointPosition", "CheckPointCamDir",
                                           "CheckPointPlayerOrientation", "CamFarPlane",
                                           "CullingFarDistance"};
constexpr int kFirstChapterStage = 0;
constexpr int kNoStage = -1;

// Sets the visible label in the row's name child, unlike SceneObject::SetName, which names the
// object itself. A row without that child or its Text is left alone.
void SetName(SceneObject& row, const std::string& text) {
    SceneObject* name = row.FindChild(CheckPointSelection::kNameChild);
    if (Text* label = name ? name->GetComponent<Text>() : nullptr) label->SetText(text);
}

Toggle* RowToggle(SceneObject& row) {
    return row.GetComponentInChildren<Toggle>(true);
}

/// The level id of "Level_<digit>"; none for any other scene.
std::optional<int> LevelIdOf(std::string_view scene) {
    // The length check allows just one character after the prefix: "Level_3" gives 3, "Level_12"
    // gives none.
    if (scene.size() != kLevelPrefix.size() + 1 || !scene.starts_with(kLevelPrefix)) return std::nullopt;
    const char digit = scene.back();
    if (digit < '0' || digit > '9') return std::nullopt;
    return digit - '0';
}

// The name may come from the table file, so its form is checked before the scene list is asked for
// it.
bool IsKnownScene(const std::string& scene) {
    return LoadingSceneManager::IsPlainSceneName(scene) && Engine::Current().Scenes().Exists(scene);
}

}  // namespace

void CheckPointSelection::Describe(TypeInfo<CheckPointSelection>& type) {
    type.Field("LevelLists", &CheckPointSelection::LevelLists)
        .Field("CheckPointLists", &CheckPointSelection::CheckPointLists)
        .Operation("PickLevel", &CheckPointSelection::PickLevel)
        .Operation("Pick", &CheckPointSelection::Pick)
        .Operation("Select", &CheckPointSelection::Select)
        .Operation("Quit", &CheckPointSelection::Quit);
}

void CheckPointSelection::OnWake() {
    if (!CheckPointLists) {
        log::Warn("{}: no checkpoint rows; the picker does nothing", Object().Path());
        return;
    }
    // With a level list there is nothing to collect here; the table is loaded when the picker is
    // enabled.
    if (!LevelLists) CollectSceneCheckPoints();
}

void CheckPointSelection::OnEnable() {
    // Taken before SetToggles moves the focus into the picker; OnDisable gives it back.
    if (EventSystem* events = EventSystem::Current()) prevSelectionGo_ = events->Selected();
    SceneObject* rows = CheckPointLists.Get();
    if (!rows) return;
    if (LevelLists) {
        // A load cut short by closing the picker starts again at the next opening.
        if (!tableRead_) {
            StopRoutine(kLoadRoutine);
            Start(LoadLevelCheckPointsFile(), kLoadRoutine);
        }
        return;
    }
    SetToggles(*rows, currentCheckPointIndex_, true);
}

void CheckPointSelection::OnDisable() {
    EventSystem* events = EventSystem::Current();
    if (SceneObject* previous = prevSelectionGo_.Get(); events && previous) events->SetSelected(previous);
}

void CheckPointSelection::CollectSceneCheckPoints() {
    std::vector<CheckPoint*> found = Engine::Current().FindObjectsOfType<CheckPoint>(true);
    // The sort fixes the row order, since rows are numbered in the order of this list.
    std::sort(found.begin(), found.end(), checkpointsComparer_);
    // With no checkpoint found the index stays kNone, and Select returns at once.
    if (!found.empty()) currentCheckPointIndex_ = 0;
    SceneObject& rows = *CheckPointLists;
    if (rows.ChildCount() == 0) return;
    SceneObject& pattern = rows.Child(0);
    for (CheckPoint* checkPoint : found) {
        SceneObject* parent = checkPoint->Object().Parent();
        // Inactive checkpoints get no row. For A, B (inactive) and C, row 0 is A and row 1 is C,
        // so a row number isn't a checkpoint number.
        if (!parent || !checkPoint->Object().ActiveInHierarchy() || !parent->ActiveInHierarchy()) continue;
        const std::size_t n = rowCheckPoints_.size();
        // The first checkpoint uses the existing row 0 and later ones clone it. As n is the size
        // of rowCheckPoints_ before the append, row n and entry n stay in step.
        SceneObject& row = n == 0 ? pattern : Engine::Current().Instantiate(pattern, &rows);
        const std::string name = std::string(kSceneRowPrefix) + std::to_string(n);
        row.SetName(name);
        SetName(row, name);
        rowCheckPoints_.emplace_back(checkPoint);
    }
}

Routine CheckPointSelection::LoadLevelCheckPointsFile() {
    LocalizedTextLoader::Request request;
    request.file = std::string(kTableFile);
    request.errorLine = std::string(kTableError);
    // The callback holds a Ref, as the picker may be gone when the text arrives.
    request.parse = [self = Ref<CheckPointSelection>(this)](const std::string& text) {
        if (CheckPointSelection* picker = self.Get()) picker->ApplyTable(text);
    };
    co_await LocalizedTextLoader::Load(std::move(request));
}

// "Level_0:3|bad|Level_1:5" gives two entries, and "bad" is logged. An empty piece, such as the
// one after a trailing '|', is dropped without a message.
std::vector<CheckPointSelection::LevelEntry> CheckPointSelection::ParseTable(const std::string& text) {
    std::vector<LevelEntry> entries;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = text.find('|', from);
        const std::string entry =
            text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        const std::size_t colon = entry.find(':');
        const std::optional<int> count =
            colon == std::string::npos ? std::nullopt : ParseInt(std::string_view(entry).substr(colon + 1));
        // The count must be 1 to 100, and colon > 0 demands a scene name, so ":4" is left out.
        if (count && *count > 0 && *count <= kMaxCheckPoints && colon > 0) {
            entries.push_back({entry.substr(0, colon), *count});
        } else if (!entry.empty()) {
            log::Warn("level table entry \"{}\" is not scene:count; skipped", entry);
        }
        if (end == std::string::npos) return entries;
        from = end + 1;
    }
}

void CheckPointSelection::ApplyTable(const std::string& text) {
    SceneObject* levels = LevelLists.Get();
    // tableRead_ lets the table be applied once; a later load result changes nothing. Without
    // level rows there is no pattern to clone, and the flag stays unset.
    if (!levels || levels->ChildCount() == 0 || tableRead_) return;
    tableRead_ = true;
    levelCheckPointsCount_ = ParseTable(text);
    SceneObject& pattern = levels->Child(0);
    // Rows already in the scene are reused and just the shortfall is cloned. Row i belongs to
    // entry i of the parsed list.
    for (std::size_t i = levels->ChildCount(); i < levelCheckPointsCount_.size(); ++i) {
        Engine::Current().Instantiate(pattern, levels).SetName(std::to_string(i));
    }
    for (std::size_t i = 0; i < levelCheckPointsCount_.size(); ++i) {
        SetName(levels->Child(i), "Chapter " + std::to_string(i) + " : " + levelCheckPointsCount_[i].scene);
    }
    // Shows the checkpoints of a row picked before the table arrived. With none picked yet this
    // returns at once, and OnStep picks row 0.
    RefreshCheckPointsOfLevel();
}

// Makes the first pick when the number of level rows equals the number of entries. Setting
// currentLevelIndex_ ends this, so later steps return early.
void CheckPointSelection::OnStep() {
    SceneObject* levels = LevelLists.Get();
    if (!levels || currentLevelIndex_ != kNone || levelCheckPointsCount_.empty() ||
        levels->ChildCount() != levelCheckPointsCount_.size())
        return;
    currentLevelIndex_ = 0;
    SetToggles(*levels, 0, true);
    // A row that was on already has no change to report.
    RefreshCheckPointsOfLevel();
}

void CheckPointSelection::PickLevel(bool pick) {
    // A toggle going off also reports here; only the one going on names the picked row.
    if (!pick) return;
    const int row = FocusedRow(LevelLists.Get());
    if (row == kNone) return;
    currentLevelIndex_ = row;
    RefreshCheckPointsOfLevel();
}

void CheckPointSelection::Pick(bool pick) {
    if (!pick) return;
    const int row = FocusedRow(CheckPointLists.Get());
    if (row != kNone) currentCheckPointIndex_ = row;
}

// Climbs from the focused control to the ancestor directly under rows, so a toggle nested inside
// row 2 gives 2. A null rows or a focus elsewhere gives kNone.
int CheckPointSelection::FocusedRow(const SceneObject* rows) {
    EventSystem* events = EventSystem::Current();
    SceneObject* focused = events ? events->Selected() : nullptr;
    // Only a control of these rows counts: the focus may still sit on the screen that opened us.
    for (SceneObject* at = focused; rows && at; at = at->Parent()) {
        if (at->Parent() == rows) return int(at->SiblingIndex());
    }
    return kNone;
}

// The focus moves before the toggles change, because Pick and PickLevel read the row from the
// focus when a toggle reports. Hidden rows keep their toggle state.
void CheckPointSelection::SetToggles(SceneObject& rows, int on, bool focus) {
    if (on >= 0 && std::size_t(on) < rows.ChildCount() && focus) {
        EventSystem* events = EventSystem::Current();
        if (Toggle* toggle = RowToggle(rows.Child(std::size_t(on))); events && toggle)
            events->SetSelected(&toggle->Object());
    }
    for (std::size_t i = 0; i < rows.ChildCount(); ++i) {
        SceneObject& row = rows.Child(i);
        if (!row.ActiveSelf()) continue;
        if (Toggle* toggle = RowToggle(row)) toggle->SetIsOn(int(i) == on);
    }
}

void CheckPointSelection::RefreshCheckPointsOfLevel() {
    SceneObject* rows = CheckPointLists.Get();
    if (!rows || rows->ChildCount() == 0 || currentLevelIndex_ < 0 ||
        std::size_t(currentLevelIndex_) >= levelCheckPointsCount_.size())
        return;
    const int count = levelCheckPointsCount_[std::size_t(currentLevelIndex_)].count;
    if (count <= 0) return;
    SceneObject& pattern = rows->Child(0);
    // Rows are added but never removed. After a level with 5 checkpoints, one with 3 hides rows 3
    // and 4, and they are shown again when needed.
    for (std::size_t i = rows->ChildCount(); i < std::size_t(count); ++i) {
        Engine::Current().Instantiate(pattern, rows).SetName(std::to_string(i));
    }
    for (std::size_t i = 0; i < rows->ChildCount(); ++i) {
        SceneObject& row = rows->Child(i);
        row.SetActive(int(i) < count);
        if (int(i) < count) SetName(row, std::to_string(i));
    }
    // The earlier index may lie past the new level's count, so the pick starts again at row 0.
    currentCheckPointIndex_ = 0;
    SetToggles(*rows, 0, true);
}

// Each check that can refuse the choice comes before the wipe, so a refused choice leaves the
// saved progress untouched.
void CheckPointSelection::Select() {
    if (currentCheckPointIndex_ < 0) return;
    std::string scene;
    int checkPointId = currentCheckPointIndex_;
    if (LevelLists) {
        if (currentLevelIndex_ < 0 || std::size_t(currentLevelIndex_) >= levelCheckPointsCount_.size())
            return;
        scene = levelCheckPointsCount_[std::size_t(currentLevelIndex_)].scene;
    } else {
        Scene* open = Engine::Current().Scenes().ActiveScene();
        scene = open ? open->Name() : std::string();
        const std::size_t row = std::size_t(currentCheckPointIndex_);
        // The row may have no entry, or its checkpoint may be gone by now; both end in the
        // warning.
        CheckPoint* checkPoint = row < rowCheckPoints_.size() ? rowCheckPoints_[row].Get() : nullptr;
        if (!checkPoint) {
            log::Warn("{}: no checkpoint in row {}; nothing is loaded", Object().Path(), row);
            return;
        }
        // The level spawns by its own numbering, which also counts inactive checkpoints.
        checkPointId = checkPoint->Index();
    }
    if (!IsKnownScene(scene)) {
        log::Error("{}: \"{}\" is no scene of the game; the progress is left as it is", Object().Path(),
                   scene);
        return;
    }

    GameManager* game = GameManager::Instance();
    if (game) {
        game->UnPause(true, true, true);
        game->InLevelRunning = false;
    }
    // The game mode and the story progress are read before WipeAndKeep clears the store.
    const bool fullGame = GameManager::FullGameMode();
    const StoryProgress story = StoryProgress::Read();
    story.WipeAndKeep();
    PrefStore& prefs = Prefs();
    // Kept and recorded like a chapter start, so a later continue or restore finds this level.
    prefs.SetInt("FullGameMode", fullGame ? 1 : 0);
    // "Level_0" stores level 0 and stage 0, "Level_3" stores level 3 and stage -1. For a scene
    // with another form of name neither key is written here.
    if (const std::optional<int> level = LevelIdOf(scene)) {
        prefs.SetInt("NextLevelId", *level);
        prefs.SetInt("CurrentStageId", *level == 0 ? kFirstChapterStage : kNoStage);
    }
    prefs.SetInt("CheckPointId", checkPointId);
    // Deleted after the story keys are written back, so the spawn rests on CheckPointId.
    for (std::string_view key : kSpawnKeys) prefs.DeleteKey(key);
    LoadingSceneManager::LoadScene(scene, bool(LevelLists), false, false);
    Quit();
}

// The end of both Cancel and Select. Deactivating the object leads to OnDisable, which returns the
// focus.
void CheckPointSelection::Quit() {
    Object().SetActive(false);
}

void CheckPointSelectionButton::OnWake() {
    if (SceneObject* menu = CheckPointSelectionMenu.Get()) menu->SetActive(false);
}

// Activating the menu brings its OnEnable into play, which starts the table load or sets the
// checkpoint toggles.
void CheckPointSelectionButton::CheckPointSelectionButtonAction() {
    if (SceneObject* menu = CheckPointSelectionMenu.Get()) menu->SetActive(true);
}

}  // namespace sl
