#pragma once
/// One video in the player's pack: the parts gathered so far and how many it needs. Playing a
/// complete one fades to black, locks the player and loads the video's scene over the level.

#include <string>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "story/collect/fragment_item.h"

namespace sl {

class SceneObject;
class VideoPack;

class VideoItem {
public:
    /// Seconds of each fade around the video scene's load.
    static constexpr float kFadeSeconds = 1;

    VideoItem(VideoPack& pack, int videoId, int partCount, std::string icon, std::string desc);
    virtual ~VideoItem() = default;
    VideoItem(const VideoItem&) = delete;
    VideoItem& operator=(const VideoItem&) = delete;

    int VideoId = 0;
    int PartCount = 0;
    std::string Icon;
    std::string Desc;
    std::vector<FragmentItemRef> Parts;

    int CurrentPartCount() const { return int(Parts.size()); }
    /// A part of -1 fixes the count needed at the parts held.
    void AddFramgent(FragmentItemRef part);
    void RemoveFramgent(const FragmentItemRef& part);
    bool HasFragment(int videoId, int partId) const;
    /// At least `PartCount` parts, as `Play` asks.
    bool CanPlay() const;
    /// Starts loading the video scene; false when parts are missing or a video already runs.
    bool Play();
    void Stop() {}
    /// Locks the player and switches the main camera off for the video scene, or undoes both
    /// with the camera remembered at the lock.
    void DoLock(bool lock);
    /// "Video_" followed by the id.
    std::string SceneName() const;

protected:
    /// Hosted on the pack's object; ends with it.
    virtual Routine LoadAsynchronously();

private:
    Ref<VideoPack> _pack;
    Ref<SceneObject> _camera;
};

}  // namespace sl
