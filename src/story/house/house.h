#pragma once
/// The house of story videos: timelines under its child "Events", one per level, seen through the
/// house camera. One video plays forward at a time between a start and a stop time; at the stop
/// it freezes, silences the video, reports the end to the hub and calls back. It also runs a video
/// backward to a time and shows still frames. It lives in the office scene and, once the hub has
/// woken, survives scene loads with it.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/singleton.h"
#include "platform/math/types.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;
class Timeline;
class XaState;

class House final : public Singleton<House> {
public:
    static constexpr int kNoVideo = -1;
    /// The video that starts slowly: a quarter speed for its first seconds.
    static constexpr int kSlowStartVideo = 4;
    static constexpr float kSlowStartSpeed = 0.25f;
    static constexpr float kSlowStartSeconds = 10;
    /// Width over height from which the black bars show.
    static constexpr float kWideScreenRatio = 2.1f;

    /// Default start (x) and stop (y) seconds of each video.
    std::vector<Vec2> VideoTimes;
    /// Applied whenever a forward video stops.
    Ref<XaState> BgStopState;
    /// Hidden with the house UI.
    Ref<SceneObject> DialoguePanel;
    /// Shown only on screens at least `kWideScreenRatio` wide.
    std::vector<Ref<SceneObject>> Blacks;

    static void Describe(TypeInfo<House>& type);

    /// Looks up the videos and the UI, keeps the house across loads and hides it.
    void Initialize();
    bool IsVideoPlaying() const { return _currVideoPlaying >= 0; }
    /// House video `i`, none outside the list.
    SceneObject* GetEvent(int i);
    /// The timeline of house video `i`, none outside the list.
    Timeline* GetDirector(int i);
    /// Hiding the house UI also hides the dialogue panel.
    void ShowUI(bool show);
    /// Deactivates every video but `videoId` (-1: all).
    void ResetAllHouseEvent(int videoId);
    /// Plays video `videoId` forward. A negative part makes it the level-end video of that level;
    /// a part of 0 or more with a video of 1 or more a level-internal one; else a plain stretch.
    /// Start and stop of 0 or less, or below 0, take the video's own times. Dropped, without a
    /// callback, while another plays forward.
    void PlayerVideoEvent(int videoId, bool playSound, int partId, float startTime, float stopTime,
                          std::function<void()> callback);
    /// Runs video `videoId` at `speed` (negative: backward) until its time falls to `stopTime`.
    void PlayBackwardVideoEvent(int videoId, float speed, float stopTime);
    /// Shows video `videoId` frozen at `startTime`; refused while a video plays forward.
    void ShowVideoEventSnapshot(int videoId, float startTime);

private:
    /// What a forward video tells the hub.
    enum class Involves { Nothing, LevelEnd, LevelInternal };
    struct Forward {
        int videoId;
        int partId;
        Involves involves;
        float stopTime;
        std::function<void()> callback;
    };

    void FindVideos();
    void FindUI();
    /// Shows the bars on wide screens only.
    void FitBars();
    bool HasTimes(int videoId) const;
    /// The stop time of a forward run, or a negative value for "its end".
    float StopTimeOf(int videoId, float stopTime) const;
    void StartHosted(Routine routine);
    Routine StopWhenReached(Forward run);
    Routine HoldWhenBack(Ref<Timeline> director, float stopTime, std::shared_ptr<bool> ended);
    /// Ends the pending backward run of `videoId`, if any, so it no longer sets that video's speed.
    void EndBackwardRun(int videoId);
    void FinishForward(const Forward& run);

    Ref<SceneObject> HouseEvents;
    std::vector<Ref<Timeline>> HouseDirectors;
    bool directorsBuilt_ = false;
    Ref<SceneObject> UI;
    int _currVideoPlaying = kNoVideo;
    /// The pending backward run of each video, flagged when a later request takes the video over.
    std::map<int, std::shared_ptr<bool>> backwardRuns_;
};

}  // namespace sl
