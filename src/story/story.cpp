/*
 * Keeps the plot number in the store and switches the notice and the board, which share one root
 * object. OnWake finds the screens and hides them, OnStart takes over stored progress, and Notify
 * advances it and raises the notice. The root must be active for either screen to be visible, so
 * the showing methods switch it on and HideBoard switches it off.
 */
#include "story/story.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "story/gq_gallery_manager.h"

namespace sl {

namespace {
constexpr std::string_view kPlotKey = "PlotId";
constexpr std::string_view kUnlockedKey = "StoryBoardUnlocked";

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* live = object.Get()) live->SetActive(active);
}
}  // namespace

void Story::OnWake() {
    PersistentSingleton::OnWake();
    // A duplicate stops here, before it subscribes or touches any screen.
    if (!IsInstance()) return;
    GameManager* game = GameManager::Instance();
    if (game) game->OnGameSettingsInited.Add(this, &Story::InitDiary);
    SceneObject* root = Object().FindChild("Story");
    if (!root) return;
    _gallaryTm = root;
    _gallaryManager = root->GetComponent<gq_GalleryManager>();
    if (gq_GalleryManager* gallery = _gallaryManager.Get()) gallery->SetEnabled(false);
    if (SceneObject* canvas = root->FindChild("Canvas")) {
        _storyUI = canvas;
        _notifyUI = canvas->FindChild("StoryNotify");
        _boardUI = canvas->FindChild("StoryBoard");
        SetActive(_notifyUI, false);
        SetActive(_boardUI, false);
    }
    root->SetActive(false);
    // Woken after the start-up texts (a scene after the first one), it would wait for them for ever.
    if (game && game->StartOptionsMenu()) InitDiary();
}

void Story::OnDestroy() {
    // A copy that lost to the registered instance never subscribed; the instance unsubscribes
    // here so no handler outlives it.
    if (GameManager* game = GameManager::Instance()) game->OnGameSettingsInited.RemoveAll(*this);
}

void Story::OnStart() {
    const GameManager* game = GameManager::Instance();
    // When the prefs are to be deleted, stored progress is not taken over.
    if (!IsInstance() || (game && game->DeletePlayerPrefs)) return;
    PrefStore& prefs = Prefs();
    if (prefs.HasKey(kUnlockedKey)) _unlockStoryBoard = prefs.GetInt(kUnlockedKey, 0) == 1;
    if (prefs.HasKey(kPlotKey)) SetPlotId(prefs.GetInt(kPlotKey, kNoPlot));
}

int Story::PlotId() const {
    PrefStore& prefs = Prefs();
    // The stored number wins over the held one and refreshes it, which is why the field is
    // mutable.
    if (prefs.HasKey(kPlotKey)) _plotId = prefs.GetInt(kPlotKey, kNoPlot);
    return _plotId;
}

void Story::SetPlotId(int value) {
    // With 3 stored, a value of 1 writes 3 again and a value of 5 writes 5. The gallery is told
    // the resulting number, not the one passed in.
    const int plot = std::max(PlotId(), value);
    Prefs().SetInt(kPlotKey, plot);
    _plotId = plot;
    if (gq_GalleryManager* gallery = _gallaryManager.Get()) gallery->SetPlotId(plot);
}

bool Story::NoticeShown() const {
    const SceneObject* notice = _notifyUI.Get();
    // Asks for the state in the hierarchy: a notice left on under an inactive root does not count
    // as shown.
    return notice && notice->ActiveInHierarchy();
}

void Story::Notify(int plotId) {
    const int current = PlotId();
    if (current >= plotId) return;
    // With the story at 1 and a plotId of 4 this stores 2, so further calls are needed to reach 4.
    // Progress and the unlock are saved before the screens are checked, so they count even when no
    // notice can be shown or one is already up.
    SetPlotId(current + 1);
    _unlockStoryBoard = true;
    Prefs().SetInt(kUnlockedKey, 1);
    if (!_gallaryTm || !_notifyUI || !_boardUI || NoticeShown()) return;
    // Closes an open board first. This also turns the root off, so the root has to be switched on
    // again after the notice.
    HideBoard();
    SetActive(_notifyUI, true);
    SetActive(_gallaryTm, true);
}

void Story::ShowBoard() {
    // The wait runs on the GameManager; without one the request is dropped.
    if (GameManager* game = GameManager::Instance()) game->Start(ShowBoardLater());
}

Routine Story::ShowBoardLater() {
    co_await Seconds(ShowBoardDelay);
    ShowStoryBoard();
}

void Story::ShowStoryBoard() {
    SetActive(_notifyUI, false);
    SetActive(_boardUI, true);
    SetActive(_gallaryTm, true);
    // The gallery component is enabled only here, together with the board; OnWake and HideBoard
    // disable it.
    if (gq_GalleryManager* gallery = _gallaryManager.Get()) gallery->SetEnabled(true);
}

void Story::HideBoard() {
    SetActive(_notifyUI, false);
    SetActive(_boardUI, false);
    if (gq_GalleryManager* gallery = _gallaryManager.Get()) gallery->SetEnabled(false);
    SetActive(_gallaryTm, false);
}

void Story::HideNofityUI() {
    SetActive(_notifyUI, false);
}

void Story::InitDiary() {
    if (const GameManager* game = GameManager::Instance()) diaryLanguage_ = game->Language;
    // Looks the gallery up again if OnWake did not find it. The language is recorded even when
    // there is still none.
    if (!_gallaryManager && _gallaryTm) _gallaryManager = _gallaryTm->GetComponent<gq_GalleryManager>();
    if (gq_GalleryManager* gallery = _gallaryManager.Get()) gallery->Initialize();
}

void Story::ResetStory() {
    _unlockStoryBoard = false;
    SetPlotId(kNoPlot);
}

}  // namespace sl
