#pragma once
/// The chapter menu: one row per chapter (0 to 4), an OK button and a notice. OK starts the chosen
/// chapter afresh: the store is wiped but for the player's settings and the story progress, the
/// chapter becomes the next level, and the game goes on into it (through the start screen's
/// continue, or by loading the level itself when the menu sits in a level).

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_event.h"
#include "ui/game_start_options.h"

namespace sl {

class ChapterSelection final : public Component, public CancelHandler {
public:
    /// Rows past the last chapter stay inert.
    static constexpr int kChapterCount = 5;
    /// The child of a row that marks it as chosen.
    static constexpr std::string_view kShadowName = "Shadow";

    /// Child i is the row of chapter i: a button, optionally with a "Shadow" child.
    Ref<SceneObject> List;
    /// Interactable only while a chapter is chosen.
    Ref<Button> SelectBtn;
    Ref<SceneObject> Notice;
    /// Set on the start screen; empty in a level.
    Ref<sl::GameStartOptions> GameStartOptions;

    static void Describe(TypeInfo<ChapterSelection>& type);

    /// A row was pressed: the focused control's row is chosen.
    void ChapterSelected();
    void OKPressed();

    /// The labels of the current language, by position, onto the active texts under the menu.
    void RefreshMenu();
    /// The opening state: nothing chosen, OK inert, the notice shown.
    void Refresh();
    void select(int id);
    void resetList();
    /// Wipes the store, keeping the settings and story keys, and records the chosen chapter.
    void SetupPlayerPrefs();

    int ChapterId() const { return chapterId_; }

    /// Cancel closes the menu.
    void OnCancel() override;

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

    int chapterId_ = 0;
    Ref<SceneObject> prevSelectionGo_;
};

}  // namespace sl
