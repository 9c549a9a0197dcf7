#pragma once
/// The saved-checkpoint menu: one slot row per kept snapshot (number, time, screenshot), newest
/// first. Loading one wipes the store, replays the snapshot's lines into it as typed values, keeps
/// the story progress and enters the saved game: through the start screen's continue, or by
/// loading the snapshot's scene when the menu sits in a level.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/text.h"
#include "ui/game_start_options.h"

namespace sl {

struct LocalDateTime;

class CheckpointsMenu final : public Component, public CancelHandler {
public:
    static constexpr int kNoSlot = -1;
    static constexpr std::string_view kShadowName = "Shadow";
    /// The child of a row that shows the snapshot's screenshot.
    static constexpr std::string_view kScreenshotName = "Screenshot";

    /// The menu's four labels; the parents of `Load` and `Back` are their buttons.
    Ref<Text> Title;
    Ref<Text> Load;
    Ref<Text> Back;
    Ref<Text> Notice;
    /// Row i shows snapshot i: a button with a "Screenshot" image, a number text and a time text
    /// (its first and second texts) and optionally a "Shadow" child.
    Ref<SceneObject> List;
    /// Set on the start screen; empty elsewhere.
    Ref<sl::GameStartOptions> GameStartOptions;

    static void Describe(TypeInfo<CheckpointsMenu>& type);

    /// A slot row was pressed: the focused row is chosen and load becomes active.
    void CheckPointSelected();
    void LoadButtonPressed();

    /// Fills the rows from the game manager's snapshots.
    void RefreshList();
    void resetList();
    void select(int id);
    /// Replays snapshot lines into the store: "key:value", the value typed by its text.
    static void ParseCheckpoint(const std::vector<std::string>& lines);
    void EnterGameWorld();

    /// The store type a snapshot value is replayed as.
    static PrefType ValueType(std::string_view value);
    /// "yyyy-MM-dd HH:mm:ss".
    static std::string FormatTime(const LocalDateTime& time);
    /// The snapshot's "SceneName" when it names a scene of the game; none otherwise.
    static std::optional<std::string> KnownSceneName(const std::vector<std::string>& lines);

    int CheckpointId() const { return checkpointId_; }

    /// Cancel presses the back button.
    void OnCancel() override;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

    /// Hides the labels, waits for the game manager's, then shows them (runs on the game manager).
    static Routine RefreshMenu(Ref<CheckpointsMenu> menu);
    Button* BackButton() const;

    Ref<Button> loadBtn_;
    int checkpointId_ = kNoSlot;
    Ref<SceneObject> prevSelectionGo_;
    /// Rows still waiting for a screenshot that is loading.
    std::vector<int> waitingPictures_;
};

}  // namespace sl
