/*
 * Groups collected fragments by video id, mirrors the groups into the panel's slots and tracks
 * which video scene is running. Adding or removing a fragment changes the list first and then
 * redraws the panel. A video's place in the list is both its slot number and the value kept while
 * it runs. When the running video's scene unloads, the pack unlocks the player and fades the
 * picture back in.
 */
#include "story/collect/video_pack.h"

#include <algorithm>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_image.h"
#include "ui/gui_manager.h"

namespace sl {

namespace {
constexpr std::string_view kPanelTag = "VideoPackUIPanel";
constexpr std::string_view kItemPanel = "ItemPanel";
constexpr std::string_view kItemDesc = "ItemDesc";
}  // namespace

void VideoPack::OnWake() {
    Engine::Current().Scenes().sceneUnloaded.Add(this, &VideoPack::OnSceneUnloaded);
}

void VideoPack::OnStart() {
    RefreshUIPanel();
}

void VideoPack::OnDestroy() {
    Engine::Current().Scenes().sceneUnloaded.RemoveAll(*this);
}

VideoItem* VideoPack::FirstOf(int videoId) const {
    for (const auto& item : _list) {
        if (item->VideoId == videoId) return item.get();
    }
    return nullptr;
}

void VideoPack::AddVideoFragment(FragmentItemRef item) {
    if (!item) return;
    hasList_ = true;
    if (VideoItem* video = FirstOf(item->VideoId)) {
        // Read before the fragment is moved away below; the newest fragment's icon and text
        // replace the earlier ones.
        video->Icon = item->Icon;
        video->Desc = item->Desc;
        video->AddFramgent(std::move(item));
    } else {
        // The total given here is only a starting value: a fragment with PartId -1 resets it to
        // the parts then held, so a video whose first fragment is -1 is complete with 1 part.
        auto made =
            std::make_unique<VideoItem>(*this, item->VideoId, videoFragmentTotal, item->Icon, item->Desc);
        made->AddFramgent(std::move(item));
        _list.push_back(std::move(made));
    }
    RefreshUIPanel();
}

void VideoPack::RemoveVideoFragment(const FragmentItemRef& item) {
    if (!hasList_ || !item) return;
    // Only the part goes; the video stays listed even with none left, so the positions used by
    // slots and by running_ do not shift.
    if (VideoItem* video = FirstOf(item->VideoId)) video->RemoveFramgent(item);
    RefreshUIPanel();
}

bool VideoPack::HasVideoFragment(int videoId, int partId) const {
    const VideoItem* video = FirstOf(videoId);
    return video && video->HasFragment(videoId, partId);
}

VideoItem* VideoPack::GetItem(int id) const {
    if (id < 0 || id >= Count()) return nullptr;
    return _list[std::size_t(id)].get();
}

void VideoPack::SetRunning(VideoItem* item) {
    // An item not found, null included, leaves -1; a failed load clears the running state this
    // way.
    running_ = -1;
    for (int i = 0; i < Count(); ++i) {
        if (_list[std::size_t(i)].get() == item) running_ = i;
    }
}

void VideoPack::RefreshUIPanel() {
    if (!_packUIPanel) {
        SceneObject* holder = Engine::Current().FindWithTag(kPanelTag);
        _packUIPanel = holder ? holder->FindChild(kItemPanel) : nullptr;
    }
    SceneObject* panel = _packUIPanel.Get();
    // The panel is left as it is until a first fragment has been added.
    if (!panel || !hasList_) return;
    if (_list.empty()) {
        panel->SetActive(false);
        return;
    }
    panel->SetActive(true);
    // Slots come first among the panel's children, the description after them; videos beyond
    // the last slot go unshown.
    std::size_t slots = panel->ChildCount();
    // With 8 children and the description at index 6 there are 6 slots, so a seventh video is not
    // drawn.
    if (SceneObject* desc = panel->FindChild(kItemDesc)) slots = std::min(slots, desc->SiblingIndex());
    const std::size_t shown = std::min(_list.size(), slots);
    for (std::size_t i = 0; i < shown; ++i) {
        SceneObject& slot = panel->Child(i);
        slot.SetActive(true);
        if (slot.ChildCount() == 0) continue;
        UiImage* image = slot.Child(0).GetComponent<UiImage>();
        if (!image) continue;
        const VideoItem& video = *_list[i];
        image->Sprite = video.Icon;
        // Holding 1 of 2 parts fills the icon to 0.5; the casts keep the division from truncating
        // to 0. The test on PartCount avoids dividing by zero.
        if (video.CurrentPartCount() > 0 && video.PartCount > 0) {
            image->SetFillAmount(float(video.CurrentPartCount()) / float(video.PartCount));
        }
    }
    // Everything past the shown slots hides, the description too (it comes back on hover).
    for (std::size_t i = shown; i < panel->ChildCount(); ++i) panel->Child(i).SetActive(false);
}

void VideoPack::OnSceneUnloaded(const std::string& name) {
    VideoItem* video = GetItem(running_);
    // Any scene's unloading arrives here, so the name must match the running video's; with none
    // running, GetItem(-1) gives null.
    if (!video || name != video->SceneName()) return;
    running_ = -1;
    video->DoLock(false);
    if (GUIManager* gui = GUIManager::Instance()) gui->FaderOn(false, VideoItem::kFadeSeconds);
}

}  // namespace sl
