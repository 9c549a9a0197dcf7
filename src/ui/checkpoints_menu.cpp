/*
 * Draws saved checkpoints as rows and restores the chosen one. RefreshList fills the rows from the
 * game manager's parallel lists of times, pictures and snapshot lines, and OnStep later adds
 * pictures that were still loading. A row press goes through CheckPointSelected to select, which
 * keeps the row index in checkpointId_; LoadButtonPressed picks the snapshot by that index. It
 * checks the lines before it wipes the store, so a rejected snapshot changes nothing, and then
 * replays them and enters the world.
 */
#include "ui/checkpoints_menu.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "core/game_manager.h"
#include "core/loading_scene_manager.h"
#include "online/data_manager.h"
#include "platform/math/number_text.h"
#include "platform/render/texture.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/storage/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_image.h"
#include "player/character_behavior.h"
#include "ui/story_progress.h"

namespace sl {

namespace {

// Positions of the labels in the game manager's CheckpointSelectMenu list, so the order of its
// entries matters.
constexpr std::size_t kTitleLabel = 0;
constexpr std::size_t kLoadLabel = 1;
constexpr std::size_t kBackLabel = 2;
constexpr std::size_t kNoticeLabel = 3;
constexpr std::string_view kSceneNameKey = "SceneName";
constexpr std::string_view kOrionStarsKey = "OrionStars";

void SetShown(const Ref<Text>& text, bool shown) {
    if (Text* t = text.Get()) t->Object().SetActive(shown);
}

/// The first and second texts of a row: its number and its time.
std::vector<Text*> RowTexts(SceneObject& row) {
    return row.GetComponentsInChildren<Text>(true);
}

UiImage* RowScreenshot(SceneObject& row) {
    SceneObject* shot = row.FindChild(CheckpointsMenu::kScreenshotName);
    return shot ? shot->GetComponent<UiImage>() : nullptr;
}

/// An empty slot shows no picture frame at all.
void ShowPicture(UiImage& image, const Texture2D* picture) {
    image.SetPicture(picture ? &picture->Pixels() : nullptr);
    image.Object().SetActive(picture != nullptr);
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

}  // namespace

void CheckpointsMenu::Describe(TypeInfo<CheckpointsMenu>& type) {
    type.Field("Title", &CheckpointsMenu::Title)
        .Field("Load", &CheckpointsMenu::Load)
        .Field("Back", &CheckpointsMenu::Back)
        .Field("Notice", &CheckpointsMenu::Notice)
        .Field("List", &CheckpointsMenu::List)
        .Field("GameStartOptions", &CheckpointsMenu::GameStartOptions)
        .Operation("CheckPointSelected", &CheckpointsMenu::CheckPointSelected)
        .Operation("LoadButtonPressed", &CheckpointsMenu::LoadButtonPressed)
        .Operation("RefreshList", &CheckpointsMenu::RefreshList);
}

void CheckpointsMenu::OnWake() {
    if (Text* load = Load.Get(); load && load->Object().Parent()) {
        // The label sits inside its button, so the button is taken from the label's parent;
        // without a parent loadBtn_ stays empty and later uses skip it.
        loadBtn_ = load->Object().Parent()->GetComponent<Button>();
    }
    if (Button* button = loadBtn_.Get()) button->SetInteractable(false);
    // Started on the game manager rather than on this component, with a Ref that can be tested
    // after the wait.
    if (GameManager* game = GameManager::Instance()) game->Start(RefreshMenu(Ref<CheckpointsMenu>(this)));
}

Routine CheckpointsMenu::RefreshMenu(Ref<CheckpointsMenu> menu) {
    for (const Ref<Text>* label : {&menu->Title, &menu->Load, &menu->Back, &menu->Notice})
        SetShown(*label, false);
    co_await Until([] {
        GameManager* game = GameManager::Instance();
        return game && game->CheckpointSelectMenu() && !game->CheckpointSelectMenu()->empty();
    });
    // The menu may have been destroyed during the wait, so the Ref is tested before its labels are
    // touched.
    if (!menu) co_return;
    const GameManager::Lines& labels = *GameManager::Instance()->CheckpointSelectMenu();
    const std::pair<Ref<Text>*, std::size_t> targets[] = {{&menu->Title, kTitleLabel},
                                                          {&menu->Load, kLoadLabel},
                                                          {&menu->Back, kBackLabel},
                                                          {&menu->Notice, kNoticeLabel}};
    for (auto [label, index] : targets) {
        // A short list leaves the rest hidden rather than showing the scene's placeholder.
        Text* text = label->Get();
        if (!text || index >= labels.size()) continue;
        text->SetText(labels[index]);
        text->Object().SetActive(true);
    }
}

void CheckpointsMenu::OnEnable() {
    RefreshList();
    EventSystem* events = EventSystem::Current();
    // Taken before the focus moves to the back button, or OnDisable would return the focus to that
    // button instead of to the earlier selection.
    if (events) prevSelectionGo_ = events->Selected();
    if (Button* back = BackButton(); events && back) events->SetSelected(&back->Object());
    if (GameManager* game = GameManager::Instance()) game->SetCanPause(false);
}

void CheckpointsMenu::OnDisable() {
    if (GameManager* game = GameManager::Instance()) game->SetCanPause(true);
    EventSystem* events = EventSystem::Current();
    if (SceneObject* previous = prevSelectionGo_.Get(); events && previous) events->SetSelected(previous);
}

void CheckpointsMenu::OnStep() {
    if (waitingPictures_.empty()) return;
    GameManager* game = GameManager::Instance();
    SceneObject* list = List.Get();
    if (!game || !list || !game->CheckpointTexs()) return;
    const auto& pictures = *game->CheckpointTexs();
    // Returning true drops the index. Indexes past either list are dropped, a null picture keeps
    // its row waiting, and a loaded one is shown and done: with {0, 2} waiting and picture 0
    // loaded, row 0 is filled and {2} remains.
    std::erase_if(waitingPictures_, [&](int i) {
        if (std::size_t(i) >= pictures.size() || std::size_t(i) >= list->ChildCount()) return true;
        if (!pictures[std::size_t(i)]) return false;
        if (UiImage* image = RowScreenshot(list->Child(std::size_t(i))))
            ShowPicture(*image, pictures[std::size_t(i)].get());
        return true;
    });
}

Button* CheckpointsMenu::BackButton() const {
    Text* back = Back.Get();
    SceneObject* parent = back ? back->Object().Parent() : nullptr;
    return parent ? parent->GetComponent<Button>() : nullptr;
}

void CheckpointsMenu::RefreshList() {
    waitingPictures_.clear();
    GameManager* game = GameManager::Instance();
    SceneObject* list = List.Get();
    if (!game || !list || !game->CheckpointTimes() || !game->CheckpointTexs()) return;
    const auto& times = *game->CheckpointTimes();
    const auto& pictures = *game->CheckpointTexs();
    const std::size_t snapshots = game->CheckpointList() ? game->CheckpointList()->size() : 0;
    // Row i reads entry i of all three lists, so unequal sizes leave the rows untouched. A null
    // snapshot list counts as size 0 and passes when the other two are empty, which blanks every
    // row.
    if (times.size() != pictures.size() || times.size() != snapshots) return;

    for (std::size_t i = 0; i < list->ChildCount(); ++i) {
        SceneObject& row = list->Child(i);
        for (Text* text : RowTexts(row)) text->SetText("");
        if (Button* button = row.GetComponent<Button>()) button->SetInteractable(false);
        if (UiImage* image = RowScreenshot(row)) ShowPicture(*image, nullptr);
    }
    // With 10 rows and 3 snapshots, rows 0 to 2 are filled and numbered 1 to 3, while rows 3 to 9
    // stay blank and cannot be pressed. Snapshots beyond the last row are not shown.
    const std::size_t filled = std::min(list->ChildCount(), snapshots);
    for (std::size_t i = 0; i < filled; ++i) {
        SceneObject& row = list->Child(i);
        std::vector<Text*> texts = RowTexts(row);
        if (!texts.empty()) texts[0]->SetText(std::to_string(i + 1));
        if (texts.size() > 1) texts[1]->SetText(FormatTime(times[i]));
        if (UiImage* image = RowScreenshot(row)) {
            // A picture still loading shows once it is there.
            if (pictures[i])
                ShowPicture(*image, pictures[i].get());
            else
                waitingPictures_.push_back(int(i));
        }
        if (Button* button = row.GetComponent<Button>()) button->SetInteractable(true);
    }
    // The redraw drops the highlight, so load is disabled until a row is pressed again.
    resetList();
    if (Button* load = loadBtn_.Get()) load->SetInteractable(false);
}

void CheckpointsMenu::resetList() {
    SceneObject* list = List.Get();
    if (!list) return;
    for (std::size_t i = 0; i < list->ChildCount(); ++i) {
        if (SceneObject* shadow = list->Child(i).FindChild(kShadowName)) shadow->SetActive(false);
    }
}

// The row is not passed in: it is read from the focus, which must be on a direct child of List.
// Focus elsewhere, such as on the back button, changes nothing.
void CheckpointsMenu::CheckPointSelected() {
    EventSystem* events = EventSystem::Current();
    SceneObject* focused = events ? events->Selected() : nullptr;
    if (!focused || !List || focused->Parent() != List.Get()) return;
    select(int(focused->SiblingIndex()));
    if (Button* load = loadBtn_.Get()) load->SetInteractable(true);
}

// Clears the old highlight first, so that two rows are not marked at once. The id is stored after
// the range check, so checkpointId_ is either kNoSlot or an index that had a row when it was
// chosen.
void CheckpointsMenu::select(int id) {
    resetList();
    SceneObject* list = List.Get();
    if (!list || id < 0 || std::size_t(id) >= list->ChildCount()) return;
    if (SceneObject* shadow = list->Child(std::size_t(id)).FindChild(kShadowName)) shadow->SetActive(true);
    checkpointId_ = id;
}

void CheckpointsMenu::LoadButtonPressed() {
    GameManager* game = GameManager::Instance();
    if (!game || !game->CheckpointList()) return;
    const std::vector<GameManager::Lines>& snapshots = *game->CheckpointList();
    // The index is tested against the snapshots again, because the list may have changed since the
    // row was chosen; kNoSlot (-1) stops at the first test.
    if (checkpointId_ < 0 || std::size_t(checkpointId_) >= snapshots.size()) return;
    const GameManager::Lines& lines = snapshots[std::size_t(checkpointId_)];
    if (lines.empty()) {
        // An empty slot has nothing to restore: wiping for it would only lose the progress.
        log::Warn("checkpoint snapshot {} holds no lines; nothing is restored", checkpointId_);
        return;
    }
    if (!KnownSceneName(lines)) {
        log::Error("checkpoint snapshot {} names no scene of the game; nothing is restored", checkpointId_);
        return;
    }
    const GameManager::Lines kept = lines;  // the wipe's listeners may touch the game manager's lists
    // Read before the wipe and written back after the replay, so the current story progress
    // outlasts both the wipe and the snapshot's own values.
    const StoryProgress story = StoryProgress::Read();
    if (GameManager* manager = GameManager::Instance()) manager->DeleteAllPlayerPrefs();
    ParseCheckpoint(kept);
    story.WriteBack();
    EnterGameWorld();
}

// Tests for a comma first, then a point, then a whole number: "1,2" is a String because text
// stands before the comma, "0.5" a Float, "7" an Int and "abc" a String. Text with a point that
// ParseFloat rejects goes on to the integer test.
PrefType CheckpointsMenu::ValueType(std::string_view value) {
    if (std::size_t comma = value.find(','); comma != std::string_view::npos) {
        if (std::string_view head = value.substr(0, comma); !head.empty() && !IsBlank(head))
            return PrefType::String;
    }
    if (value.find('.') != std::string_view::npos && ParseFloat(value)) return PrefType::Float;
    if (ParseInt(value)) return PrefType::Int;
    return PrefType::String;
}

// Lines are applied in order, so a repeated key ends with its last value. Keys that the lines do
// not name are left alone; clearing them beforehand is the caller's task.
void CheckpointsMenu::ParseCheckpoint(const std::vector<std::string>& lines) {
    PrefStore& prefs = Prefs();
    for (const std::string& line : lines) {
        // Splits at the first colon, so a value may hold colons: "A:1:2" gives key "A" and value
        // "1:2". A line without a colon is skipped.
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string_view key = std::string_view(line).substr(0, colon);
        const std::string_view value = std::string_view(line).substr(colon + 1);
        // One lit star reads like a number but the constellation keeps a list.
        switch (key == kOrionStarsKey ? PrefType::String : ValueType(value)) {
            case PrefType::Float:
                // ValueType answers Float only after ParseFloat has accepted this same text, so
                // the result holds a value; Int is likewise backed by ParseInt.
                prefs.SetFloat(key, *ParseFloat(value));
                break;
            case PrefType::Int:
                prefs.SetInt(key, *ParseInt(value));
                break;
            case PrefType::String:
                prefs.SetString(key, value);
                break;
        }
    }
}

std::optional<std::string> CheckpointsMenu::KnownSceneName(const std::vector<std::string>& lines) {
    // The last such line is the one the replay leaves in the store.
    std::optional<std::string> name;
    for (const std::string& line : lines) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && std::string_view(line).substr(0, colon) == kSceneNameKey)
            name = line.substr(colon + 1);
    }
    // Checked as a name only: it never becomes a path.
    if (!name || !LoadingSceneManager::IsPlainSceneName(*name) || !Engine::Current().Scenes().Exists(*name))
        return std::nullopt;
    return name;
}

// Expects the store to hold the replayed snapshot already, since the scene name is read from it.
// With start options linked, ContinueGame takes over; otherwise the game is unpaused, its player
// hidden and the scene loaded directly.
void CheckpointsMenu::EnterGameWorld() {
    // Read before the menu goes: its object may hold the only reference to the options.
    sl::GameStartOptions* options = GameStartOptions.Get();
    const std::string scene = Prefs().GetString(kSceneNameKey);
    Object().SetActive(false);
    GameManager::SetInLevel(true);
    if (options) {
        options->ContinueGame();
        return;
    }
    if (GameManager* game = GameManager::Instance()) {
        game->UnPause(true, true, true);
        game->InLevelRunning = false;
        if (CharacterBehavior* player = game->Player()) player->Object().SetActive(false);
    }
    if (DataManager* data = DataManager::Instance()) data->TrackRoleId();
    LoadingSceneManager::LoadScene(scene, true, false, true);
}

std::string CheckpointsMenu::FormatTime(const LocalDateTime& time) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", time.year, time.month, time.day, time.hour,
                       time.minute, time.second);
}

void CheckpointsMenu::OnCancel() {
    if (Button* back = BackButton()) back->Press();
}

}  // namespace sl
