#pragma once
/// The player's collection of video fragments for the running level, grouped by video. Each
/// video has a slot in the item panel whose icon fills with the parts gathered; a complete video
/// can be played. Kept in memory only: a resumed level refills it from its taken fragments.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "story/collect/fragment_item.h"
#include "story/collect/video_item.h"

namespace sl {

class SceneObject;

class VideoPack final : public Component {
public:
    int videoFragmentTotal = 2;

    static void Describe(TypeInfo<VideoPack>& type) {
        type.Field("videoFragmentTotal", &VideoPack::videoFragmentTotal)
            .Operation("RefreshUIPanel", &VideoPack::RefreshUIPanel);
    }

    void AddVideoFragment(FragmentItemRef item);
    void RemoveVideoFragment(const FragmentItemRef& item);
    bool HasVideoFragment(int videoId, int partId) const;
    /// None for a position outside the list.
    VideoItem* GetItem(int id) const;
    int Count() const { return int(_list.size()); }
    void RefreshUIPanel();

    /// A video scene is loading or showing; another `Play` is ignored meanwhile.
    bool VideoRunning() const { return running_ >= 0; }
    /// The item whose video scene runs, none when none.
    void SetRunning(VideoItem* item);

protected:
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    VideoItem* FirstOf(int videoId) const;
    /// The video scene has gone: the player gets back control and the picture.
    void OnSceneUnloaded(const std::string& name);

    bool hasList_ = false;
    std::vector<std::unique_ptr<VideoItem>> _list;
    Ref<SceneObject> _packUIPanel;
    /// Position of the item whose video scene runs; -1 when none.
    int running_ = -1;
};

}  // namespace sl
