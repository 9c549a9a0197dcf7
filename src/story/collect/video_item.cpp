#include "story/collect/video_item.h"

#include "level/player_lock.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "story/collect/video_pack.h"
#include "ui/gui_manager.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kScenePrefix = "Video_";
/// Load progress at which a held load is ready to activate.
constexpr float kReadyProgress = 0.9f;
/// Background loading priority of a video scene: ahead of anything else loading.
constexpr int kHighLoadPriority = 1;

void Fade(bool black) {
    if (GUIManager* gui = GUIManager::Instance()) gui->FaderOn(black, VideoItem::kFadeSeconds);
}
}  // namespace

VideoItem::VideoItem(VideoPack& pack, int videoId, int partCount, std::string icon, std::string desc)
    : VideoId(videoId), PartCount(partCount), Icon(std::move(icon)), Desc(std::move(desc)), _pack(&pack) {}

void VideoItem::AddFramgent(FragmentItemRef part) {
    if (!_pack || !part) return;
    const bool completes = part->PartId == -1;
    Parts.push_back(std::move(part));
    if (completes) PartCount = CurrentPartCount();
}

void VideoItem::RemoveFramgent(const FragmentItemRef& part) {
    if (!_pack) return;
    std::erase(Parts, part);
}

bool VideoItem::HasFragment(int videoId, int partId) const {
    for (const FragmentItemRef& part : Parts) {
        if (part->VideoId == videoId && part->PartId == partId) return true;
    }
    return false;
}

bool VideoItem::CanPlay() const {
    return CurrentPartCount() >= PartCount;
}

bool VideoItem::Play() {
    VideoPack* pack = _pack.Get();
    // A second click while the scene loads would load it twice.
    if (!pack || !CanPlay() || pack->VideoRunning()) return false;
    pack->SetRunning(this);
    pack->Start(LoadAsynchronously());
    return true;
}

std::string VideoItem::SceneName() const {
    return std::string(kScenePrefix) + std::to_string(VideoId);
}

Routine VideoItem::LoadAsynchronously() {
    Fade(true);
    co_await Seconds(kFadeSeconds);
    DoLock(true);
    std::shared_ptr<SceneLoad> load =
        Engine::Current().Scenes().LoadSceneAsync(SceneName(), LoadMode::Additive);
    load->SetAllowActivation(false);
    load->SetPriority(kHighLoadPriority);
    while (load->Progress() < kReadyProgress && !load->Failed()) co_await NextFrame();
    if (load->Failed()) {
        // No video to watch: give the level back rather than leave the player locked on black.
        log::Error("VideoItem: the video scene {} cannot be loaded", SceneName());
        if (VideoPack* pack = _pack.Get()) pack->SetRunning(nullptr);
        DoLock(false);
        Fade(false);
        co_return;
    }
    load->SetAllowActivation(true);
    Fade(false);
    co_await Seconds(kFadeSeconds);
}

void VideoItem::DoLock(bool lock) {
    SceneObject* player = Engine::Current().FindWithTag(kPlayerTag);
    if (!player) return;
    if (lock) {
        LockPlayerControl();
    } else {
        UnlockPlayerControl();
    }
    if (auto* controller = player->GetComponent<QuilloController>()) controller->SetEnabled(!lock);
    if (auto* character = player->GetComponent<CharacterBehavior>()) character->SetEnabled(!lock);
    if (lock) {
        // The main camera is none once off, so remember it for the unlock.
        if (Camera* camera = Camera::Main()) _camera = &camera->Object();
        if (SceneObject* camera = _camera.Get()) camera->SetActive(false);
    } else if (SceneObject* camera = _camera.Get()) {
        camera->SetActive(true);
    }
}

}  // namespace sl
