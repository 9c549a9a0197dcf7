#include "story/house/house.h"

#include "core/game_manager.h"
#include "core/sound/xa_state.h"
#include "platform/animation/timeline.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/screen.h"
#include "story/office.h"

namespace sl {

namespace {
constexpr std::string_view kEventsName = "Events";
constexpr std::string_view kUIName = "UICanvas_House";
constexpr std::string_view kBirdName = "Bird_House";

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* live = object.Get()) live->SetActive(active);
}

/// What the music state of a video is told came from: the main camera's object when there is one.
SceneObject& StateSource(SceneObject& fallback) {
    Camera* main = Camera::Main();
    return main ? main->Object() : fallback;
}

/// The timeline can no longer reach a stop time: gone, switched off, hidden, stopped or frozen.
bool CannotAdvance(const Timeline* director) {
    return !director || !director->IsActiveAndEnabled() ||
           director->State() == Timeline::PlayState::Stopped || director->Speed() == 0;
}
}  // namespace

void House::Describe(TypeInfo<House>& type) {
    type.Field("VideoTimes", &House::VideoTimes)
        .Field("BgStopState", &House::BgStopState)
        .Field("DialoguePanel", &House::DialoguePanel)
        .Field("Blacks", &House::Blacks)
        .Operation("Initialize", &House::Initialize)
        .Operation("ShowUI", &House::ShowUI)
        .Operation("ResetAllHouseEvent", &House::ResetAllHouseEvent);
}

void House::Initialize() {
    FindVideos();
    FindUI();
    Engine::Current().DontDestroyOnLoad(Object());
    Object().SetActive(false);
}

void House::FindVideos() {
    if (directorsBuilt_) return;
    SceneObject* events = Object().FindChild(kEventsName);
    if (!events || events->ChildCount() == 0) return;
    HouseEvents = events;
    directorsBuilt_ = true;
    for (std::size_t i = 0; i < events->ChildCount(); ++i) {
        SceneObject& video = events->Child(i);
        Timeline* director = video.GetComponentInChildren<Timeline>(true);
        HouseDirectors.emplace_back(director);
        for (Timeline* timeline : video.GetComponentsInChildren<Timeline>(true)) timeline->SetEnabled(false);
        video.SetActive(false);
    }
}

void House::FindUI() {
    if (!UI) {
        UI = Object().FindChild(kUIName);
        SetActive(UI, false);
    }
    FitBars();
}

void House::FitBars() {
    if (Blacks.empty()) return;
    if (Screen::Height() <= 0) return;
    const float ratio = float(Screen::Width()) / float(Screen::Height());
    for (const Ref<SceneObject>& bar : Blacks) SetActive(bar, ratio >= kWideScreenRatio);
}

SceneObject* House::GetEvent(int i) {
    FindVideos();
    SceneObject* events = HouseEvents.Get();
    if (!events || i < 0 || std::size_t(i) >= events->ChildCount()) return nullptr;
    return &events->Child(std::size_t(i));
}

Timeline* House::GetDirector(int i) {
    FindVideos();
    if (i < 0 || std::size_t(i) >= HouseDirectors.size()) return nullptr;
    return HouseDirectors[std::size_t(i)].Get();
}

void House::ShowUI(bool show) {
    FindUI();
    SetActive(UI, show);
    if (!show) SetActive(DialoguePanel, false);
}

void House::ResetAllHouseEvent(int videoId) {
    FindVideos();
    SceneObject* events = HouseEvents.Get();
    if (!events) return;
    for (std::size_t i = 0; i < events->ChildCount(); ++i)
        if (int(i) != videoId) events->Child(i).SetActive(false);
}

bool House::HasTimes(int videoId) const {
    return videoId >= 0 && std::size_t(videoId) < VideoTimes.size();
}

float House::StopTimeOf(int videoId, float stopTime) const {
    if (stopTime >= 0) return stopTime;
    // Without its own times a video runs to its end.
    return HasTimes(videoId) ? VideoTimes[std::size_t(videoId)].y : -1;
}

void House::StartHosted(Routine routine) {
    // Hosted on the game manager, the stop outlives the house being hidden; a bare scene without
    // one still stops its videos.
    if (GameManager* game = GameManager::Instance()) {
        game->Start(std::move(routine));
    } else {
        Start(std::move(routine));
    }
}

void House::PlayerVideoEvent(int videoId, bool playSound, int partId, float startTime, float stopTime,
                             std::function<void()> callback) {
    if (IsVideoPlaying()) return;
    Object().SetActive(true);
    EndBackwardRun(videoId);
    // Without a hub a level-end or level-internal request plays as a plain stretch.
    Office* office = Office::Instance();
    const Involves involves = !office        ? Involves::Nothing
                              : partId < 0   ? Involves::LevelEnd
                              : videoId >= 1 ? Involves::LevelInternal
                                             : Involves::Nothing;
    if (involves == Involves::LevelEnd) office->LevelEndVideoStart(videoId);
    if (involves == Involves::LevelInternal) {
        office->LevelInternalVideoStart(videoId);
        playSound = true;
    }
    const bool showUI = involves != Involves::Nothing;
    ResetAllHouseEvent(videoId);
    if (SceneObject* video = GetEvent(videoId)) {
        video->SetActive(true);
        if (XaState* state = video->GetComponent<XaState>(); state && playSound)
            state->HandleEvent(StateSource(*video));
        if (AudioSource* sound = video->GetComponent<AudioSource>()) sound->SetEnabled(playSound);
        ShowUI(showUI);
        if (SceneObject* bird = video->FindChild(kBirdName); bird && involves == Involves::LevelEnd)
            bird->SetActive(true);
    }
    if (Timeline* director = GetDirector(videoId)) {
        if (startTime <= 0 && HasTimes(videoId)) startTime = VideoTimes[std::size_t(videoId)].x;
        director->SetEnabled(true);
        director->Play();
        director->SetTime(std::max(0.0f, startTime));
        director->SetSpeed(videoId == kSlowStartVideo ? kSlowStartSpeed : 1);
    }
    // Marked before the stop routine starts, so a stop that comes at once leaves the house idle.
    _currVideoPlaying = videoId;
    StartHosted(
        StopWhenReached({videoId, partId, involves, StopTimeOf(videoId, stopTime), std::move(callback)}));
}

Routine House::StopWhenReached(Forward run) {
    Ref<Timeline> director = GetDirector(run.videoId);
    if (run.videoId == kSlowStartVideo) {
        co_await Seconds(kSlowStartSeconds);
        if (Timeline* live = director.Get()) live->SetSpeed(1);
    }
    // A video that is gone, hidden, stopped or at its end stops here too: a house that waited on
    // it for ever would drop every later video, the level-end one included.
    co_await Until([director, stop = run.stopTime] {
        const Timeline* live = director.Get();
        if (CannotAdvance(live)) return true;
        const double time = live->Time();
        return (stop >= 0 && time >= stop) || time >= live->Length();
    });
    if (Timeline* live = director.Get()) live->SetSpeed(0);
    FinishForward(run);
}

void House::FinishForward(const Forward& run) {
    if (SceneObject* video = GetEvent(run.videoId)) {
        if (XaState* state = video->GetComponent<XaState>()) state->SetEnabled(false);
        if (AudioSource* sound = video->GetComponent<AudioSource>()) sound->SetEnabled(false);
    }
    if (XaState* stop = BgStopState.Get()) stop->HandleEvent(StateSource(Object()));
    if (Office* office = Office::Instance()) {
        if (run.involves == Involves::LevelEnd) office->LevelEndVideoEnd(run.videoId);
        if (run.involves == Involves::LevelInternal) office->LevelInternalVideoEnd(run.videoId, run.partId);
    }
    ShowUI(false);
    // Still marked as playing here, so a video asked for by the callback is dropped.
    if (run.callback) run.callback();
    _currVideoPlaying = kNoVideo;
}

void House::PlayBackwardVideoEvent(int videoId, float speed, float stopTime) {
    if (IsVideoPlaying()) return;
    Object().SetActive(true);
    if (SceneObject* video = GetEvent(videoId)) video->SetActive(true);
    Timeline* director = GetDirector(videoId);
    if (!director) return;
    // Runs on from where the video stands, even when it had never played.
    const double time = director->Time();
    director->SetEnabled(true);
    director->Play();
    director->SetTime(time);
    director->SetSpeed(speed);
    EndBackwardRun(videoId);
    auto ended = std::make_shared<bool>(false);
    backwardRuns_[videoId] = ended;
    StartHosted(HoldWhenBack(director, stopTime, std::move(ended)));
}

void House::EndBackwardRun(int videoId) {
    const auto run = backwardRuns_.find(videoId);
    if (run == backwardRuns_.end()) return;
    *run->second = true;
    backwardRuns_.erase(run);
}

Routine House::HoldWhenBack(Ref<Timeline> director, float stopTime, std::shared_ptr<bool> ended) {
    // A run taken over by a later request on its video leaves that video's speed alone; one that
    // can never reach its time (below the start, or frozen) ends with the video.
    co_await Until([director, stopTime, ended] {
        const Timeline* live = director.Get();
        return *ended || CannotAdvance(live) || live->Time() <= stopTime ||
               (live->Speed() < 0 && live->Time() <= 0);
    });
    if (*ended) co_return;
    if (Timeline* live = director.Get()) live->SetSpeed(0);
}

void House::ShowVideoEventSnapshot(int videoId, float startTime) {
    // A still frame during forward play would freeze that video short of its stop.
    if (IsVideoPlaying()) return;
    EndBackwardRun(videoId);
    Object().SetActive(true);
    ResetAllHouseEvent(videoId);
    SceneObject* video = GetEvent(videoId);
    if (video) video->SetActive(true);
    if (Timeline* director = GetDirector(videoId)) {
        director->SetEnabled(true);
        director->Play();
        director->SetTime(startTime);
        director->SetSpeed(0);
    }
}

}  // namespace sl
