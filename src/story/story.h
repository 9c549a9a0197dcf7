#pragma once
/// How far the player has come in the story, as a plot number that only grows, kept in the store
/// for the whole run; and the story-board screens: the notice of a newly unlocked page and the
/// board of story entries.

#include <string>

#include "core/singleton.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class gq_GalleryManager;

class Story final : public PersistentSingleton<Story> {
public:
    static constexpr int kNoPlot = -1;

    /// Seconds between a board request and the board.
    float ShowBoardDelay = 4;

    static void Describe(TypeInfo<Story>& type) {
        type.Field("ShowBoardDelay", &Story::ShowBoardDelay)
            .Property("PlotId", &Story::PlotId, &Story::SetPlotId)
            .Operation("Notify", &Story::Notify)
            .Operation("ShowBoard", &Story::ShowBoard)
            .Operation("ShowStoryBoard", &Story::ShowStoryBoard)
            .Operation("HideBoard", &Story::HideBoard)
            .Operation("HideNofityUI", &Story::HideNofityUI)
            .Operation("InitDiary", &Story::InitDiary)
            .Operation("ResetStory", &Story::ResetStory);
    }

    /// The stored plot number when there is one, else the one last held.
    int PlotId() const;
    /// Never lowers the number: the larger of the stored (or held) one and `value` is kept.
    void SetPlotId(int value);
    /// One step on, whatever the gap, when the story is behind `plotId`; shows the notice.
    void Notify(int plotId);
    void ShowBoard();
    void ShowStoryBoard();
    void HideBoard();
    void HideNofityUI();
    /// Reloads the board's texts in the game's current language.
    void InitDiary();
    void ResetStory();
    /// The language the board's texts were last asked for; empty before the first request.
    const std::string& DiaryLanguage() const { return diaryLanguage_; }
    bool StoryBoardUnlocked() const { return _unlockStoryBoard; }

protected:
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine ShowBoardLater();
    bool NoticeShown() const;

    Ref<gq_GalleryManager> _gallaryManager;
    Ref<SceneObject> _gallaryTm;
    Ref<SceneObject> _storyUI;
    Ref<SceneObject> _notifyUI;
    Ref<SceneObject> _boardUI;
    bool _unlockStoryBoard = false;
    mutable int _plotId = kNoPlot;
    std::string diaryLanguage_;
};

}  // namespace sl
