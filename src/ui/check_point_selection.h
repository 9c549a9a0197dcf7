#pragma once
/// The level and checkpoint picker: starts a level at one of its checkpoints. With a level list it
/// reads the level table "CheckPoints.txt" (entries "scene:count" separated by '|') and shows one
/// row per level and, for the level picked, one row per checkpoint; without one it shows the open
/// scene's checkpoints. Choosing wipes the store (story progress and game mode kept), records the
/// level and the checkpoint, and loads the level.

#include <string>
#include <string_view>
#include <vector>

#include "core/level_manager.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"
#include "platform/ui/pointer_event.h"

namespace sl {

class CheckPoint;
class Toggle;

class CheckPointSelection final : public Component, public CancelHandler {
public:
    static constexpr std::string_view kTableFile = "CheckPoints.txt";
    static constexpr std::string_view kTableError =
        "CheckPointSelection::LoadLevelCheckPointsFile>+++++++ Error! +++++++";
    static constexpr std::string_view kNameChild = "Text_Name";
    /// More rows than this in one table entry is a damaged file, not a level.
    static constexpr int kMaxCheckPoints = 100;
    static constexpr int kNone = -1;

    /// The level rows; set: level-list mode, empty: the open scene's checkpoints.
    Ref<SceneObject> LevelLists;
    /// The checkpoint rows; row 0 is the pattern of every further row. Required.
    Ref<SceneObject> CheckPointLists;

    /// One entry of the level table.
    struct LevelEntry {
        std::string scene;
        int count = 0;
    };

    static void Describe(TypeInfo<CheckPointSelection>& type);

    /// A level row's toggle changed.
    void PickLevel(bool pick);
    /// A checkpoint row's toggle changed.
    void Pick(bool pick);
    /// Starts the picked level at the picked checkpoint.
    void Select();
    void Quit();

    /// Reads the level table (a routine on the picker).
    Routine LoadLevelCheckPointsFile();
    /// Rows and labels for the picked level's checkpoints.
    void RefreshCheckPointsOfLevel();
    /// The table's entries; an entry without ':', or with a count that is not a sane number, is
    /// left out (logged).
    static std::vector<LevelEntry> ParseTable(const std::string& text);
    void ApplyTable(const std::string& text);

    int CurrentLevelIndex() const { return currentLevelIndex_; }
    int CurrentCheckPointIndex() const { return currentCheckPointIndex_; }
    const std::vector<LevelEntry>& LevelCheckPointsCount() const { return levelCheckPointsCount_; }

    /// Cancel closes the picker.
    void OnCancel() override { Quit(); }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

    void CollectSceneCheckPoints();
    /// Each shown row's toggle is on exactly for `on`; the focus goes to row `on`'s toggle.
    static void SetToggles(SceneObject& rows, int on, bool focus);
    /// The row of the focused control when it is a row of `rows`; kNone otherwise.
    static int FocusedRow(const SceneObject* rows);

    LevelManager::CheckpointSort checkpointsComparer_;
    int currentLevelIndex_ = kNone;
    int currentCheckPointIndex_ = kNone;
    std::vector<LevelEntry> levelCheckPointsCount_;
    bool tableRead_ = false;
    /// The focused control before the picker opened; it gets the focus back when it closes.
    Ref<SceneObject> prevSelectionGo_;
    /// Scene mode: the checkpoint of each row, whose own number is what the level spawns at.
    std::vector<Ref<CheckPoint>> rowCheckPoints_;
};

/// Opens the picker; hides it when it wakes.
class CheckPointSelectionButton final : public Component {
public:
    Ref<SceneObject> CheckPointSelectionMenu;

    static void Describe(TypeInfo<CheckPointSelectionButton>& type) {
        type.Field("CheckPointSelectionMenu", &CheckPointSelectionButton::CheckPointSelectionMenu)
            .Operation("CheckPointSelectionButtonAction",
                       &CheckPointSelectionButton::CheckPointSelectionButtonAction);
    }

    void CheckPointSelectionButtonAction();

private:
    void OnWake() override;
};

}  // namespace sl
