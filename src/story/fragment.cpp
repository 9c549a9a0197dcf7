/*
 * Carries a fragment from the player's touch to the end of its video. OnGet starts
 * WaitForShowVideo, which waits for the ground, checks the view, starts the video through
 * EnableVideo and then hides and records the fragment through PutIntoPack. Meanwhile Play, hosted
 * by the game manager when there is one, leads to VideoFinishCallback, either as the house's
 * callback or directly for a fake image. _alreadyPlayed links these paths: once it is set, no
 * second video starts and OnPlayerDie leaves the fragment taken.
 */
#include "story/fragment.h"

#include <glm/geometric.hpp>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/animation/timeline.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/log.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"
#include "story/collect/fragment_proxy.h"
#include "story/collect/video_pack.h"
#include "story/house/house.h"
#include "story/office.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
/// Frames between handing the stretch to the house and showing the wall.
constexpr int kWallDelayFrames = 3;
/// Seconds a finished fragment stays before it is destroyed.
constexpr float kDestroyDelay = 1;

bool HubLoaded() {
    return Office::Instance() != nullptr;
}
}  // namespace

void Fragment::Describe(TypeInfo<Fragment>& type) {
    type.Property("Index", &Fragment::Index, &Fragment::SetIndex)
        .Field("VideoId", &Fragment::VideoId)
        .Field("PartId", &Fragment::PartId)
        .Field("Icon", &Fragment::Icon)
        .Field("Desc", &Fragment::Desc)
        .Field("Effect", &Fragment::Effect)
        .Field("VideoObject", &Fragment::VideoObject)
        .Field("VideoWall", &Fragment::VideoWall)
        .Field("VideoDirector", &Fragment::VideoDirector)
        .Field("VideoDelay", &Fragment::VideoDelay)
        .Field("VideoStartTime", &Fragment::VideoStartTime)
        .Field("VideoDuration", &Fragment::VideoDuration)
        .Field("triggersWhenStart", &Fragment::triggersWhenStart)
        .Field("triggersWhenFinished", &Fragment::triggersWhenFinished)
        .Field("camDirAllowPlay", &Fragment::camDirAllowPlay)
        .Field("DisableVideoObjectWhenStop", &Fragment::DisableVideoObjectWhenStop)
        .Field("hideVideoWallWhenStop", &Fragment::hideVideoWallWhenStop)
        .Field("dontDestoryOnLoad", &Fragment::dontDestoryOnLoad)
        .Field("destoryWhenStop", &Fragment::destoryWhenStop)
        .Field("onlyShowVideoWall", &Fragment::onlyShowVideoWall)
        .Field("justFakeImage", &Fragment::justFakeImage)
        .Field("forceShowAndPlay", &Fragment::forceShowAndPlay)
        .Field("WhenGetEvent", &Fragment::WhenGetEvent)
        .Operation("OnGet", &Fragment::OnGet)
        .Operation("PutIntoPack", &Fragment::PutIntoPack);
}

void Fragment::OnWake() {
    if (!HubLoaded()) {
        Object().SetActive(false);
        return;
    }
    positionOrg = GetTransform().Position();
    House* house = House::Instance();
    GameManager* game = GameManager::Instance();
    // The level's own event and director are used only when neither reference is set. With just
    // one of them set nothing is filled in, and EnableVideo then does nothing unless justFakeImage
    // is on.
    if (!VideoObject && !VideoDirector && house && game && game->CurrentLevelId >= 0) {
        VideoObject = house->GetEvent(game->CurrentLevelId);
        VideoDirector = house->GetDirector(game->CurrentLevelId);
    }
    EnableVideo(false);
    if (dontDestoryOnLoad) {
        Engine::Current().DontDestroyOnLoad(Object());
        if (SceneObject* wall = VideoWall.Get()) Engine::Current().DontDestroyOnLoad(*wall);
    }
}

void Fragment::OnEnable() {
    if (!HubLoaded()) {
        Object().SetActive(false);
        return;
    }
    // A forced fragment plays as soon as it is enabled, without a touch, and does not listen for
    // deaths. OnDisable makes the same test, so that adding and removing the listener match.
    if (forceShowAndPlay) {
        EnableVideo(true);
    } else if (LevelManager* level = LevelManager::Instance()) {
        level->OnPlayerDie.Add(this, &Fragment::OnPlayerDie);
    }
    log::Info("Fragment : {} Enabled.", Object().Name());
}

void Fragment::OnDisable() {
    if (!forceShowAndPlay) {
        if (LevelManager* level = LevelManager::Instance()) level->OnPlayerDie.RemoveAll(*this);
    }
    log::Info("Fragment : {} Disabled.", Object().Name());
}

void Fragment::OnLateStep() {
    // Always faces the view.
    if (Camera* camera = Camera::Main()) GetTransform().SetRotation(camera->GetTransform().Rotation());
}

// Keeps the components it finds; while no pack is held, each call searches again. The character is
// optional and serves only the death check, but a missing controller makes the result false
// because the wait for ground needs it.
bool Fragment::FindPlayer() {
    if (!_pack) {
        if (SceneObject* player = Engine::Current().FindWithTag(kPlayerTag)) {
            _pack = player->GetComponent<VideoPack>();
            _controller = player->GetComponent<QuilloController>();
            _character = player->GetComponent<CharacterBehavior>();
        }
    }
    return _pack && _controller;
}

void Fragment::OnGet() {
    if (!FindPlayer()) return;
    if (!WhenGetEvent.Empty()) WhenGetEvent.Post(_pack->Object());
    if (Camera* camera = Camera::Main()) {
        _cameraBeforePlayVideo = camera;
        _cameraFovBeforePlayVideo = camera->FieldOfView();
    }
    Start(WaitForShowVideo());
}

Routine Fragment::WaitForShowVideo() {
    for (;;) {
        // Death before landing ends the attempt with nothing taken, so the fragment stays where it
        // is and OnGet can start again.
        if (CharacterBehavior* character = _character.Get(); character && character->BehaviorState().IsDead) {
            co_return;
        }
        QuilloController* controller = _controller.Get();
        if (controller && controller->State().IsGrounded()) break;
        co_await NextFrame();
    }
    // A zero vector means no view condition. The direction is not normalised here: with both
    // vectors of length 1, the limit of 0.8 allows about 37 degrees between them. The test runs
    // once, on landing, and a miss ends the attempt until the next OnGet.
    if (camDirAllowPlay != Vec3(0)) {
        Camera* camera = Camera::Main();
        if (!camera || glm::dot(camDirAllowPlay, camera->GetTransform().Forward()) < kViewDot) co_return;
    }
    if (SceneObject* effect = Effect.Get()) {
        SceneObject& copy = Engine::Current().Instantiate(*effect);
        copy.GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    }
    EnableVideo(true);
    // Read at the take, so that OnPlayerDie can tell whether the counter has moved since.
    if (LevelManager* level = LevelManager::Instance()) _checkPointCounter = level->CheckPointCounter();
    // Comes last because it deactivates the object this routine runs on.
    PutIntoPack();
}

void Fragment::PutIntoPack() {
    if (!FindPlayer()) return;
    Show(false);
    inPack_ = true;
    // The level records the index even when the pack gets no entry, as for a snapshot fragment or
    // a part the pack already holds.
    if (LevelManager* level = LevelManager::Instance()) level->GetFragment(index_);
    VideoPack& pack = *_pack;
    if (onlyShowVideoWall || pack.HasVideoFragment(VideoId, PartId)) return;
    // The pack and _item share one object, so OnPlayerDie can remove exactly this entry.
    _item = std::make_shared<FragmentItem>(FragmentItem{VideoId, PartId, Icon, Desc});
    pack.AddVideoFragment(_item);
}

void Fragment::OnPlayerDie() {
    LevelManager* level = LevelManager::Instance();
    // A take at counter 4 passes the comparison while the counter is still 4 and fails it at 5.
    // The initial -1 means that no take through WaitForShowVideo has been recorded.
    if (_alreadyPlayed || !level || _checkPointCounter < 0 ||
        _checkPointCounter != level->CheckPointCounter() || Object().ActiveSelf()) {
        return;
    }
    Show(true);
    GetTransform().SetPosition(positionOrg);
    if (VideoPack* pack = _pack.Get(); pack && _item) pack->RemoveVideoFragment(_item);
    inPack_ = false;
    level->RestoreFragment(index_);
}

void Fragment::Show(bool show) {
    Object().SetActive(show);
}

void Fragment::EnableVideo(bool enable) {
    if (_alreadyPlayed) return;
    // A real video needs both the object and the director. Without them this returns before
    // _alreadyPlayed is set, so the fragment can still be taken but counts as never played, which
    // OnPlayerDie requires.
    if (!justFakeImage && (!VideoObject || !VideoDirector)) return;
    if (enable) {
        if (GameManager* game = GameManager::Instance()) {
            for (const Ref<SceneObject>& element : triggersWhenStart) game->StartTrigger(element);
        }
        StartHosted(Play());
        _alreadyPlayed = true;
        return;
    }
    if (SceneObject* video = VideoObject.Get()) video->SetActive(false);
    if (SceneObject* wall = VideoWall.Get()) wall->SetActive(false);
}

void Fragment::AddProxy(SceneObject& player) {
    if (player.Name() != kPlayerTag) return;
    FragmentProxy& proxy = player.AddComponent<FragmentProxy>();
    proxy.FragmentHost = this;
    _proxy = &proxy;
}

RoutineHandle Fragment::StartHosted(Routine routine) {
    // On the game manager, so that it outlives the fragment's deactivation.
    if (GameManager* game = GameManager::Instance()) return game->Start(std::move(routine));
    return Start(std::move(routine));
}

Routine Fragment::Play() {
    co_await Seconds(VideoDelay);
    if (!justFakeImage && House::Instance()) {
        // The house drops a request while another video plays, callback and all: wait for it, so a
        // fragment taken meanwhile (a level-end one too) still plays and finishes. Only then, since
        // a wait costs a frame and the wall must follow the delay by its own frames.
        if (House::Instance()->IsVideoPlaying()) {
            // The condition asks for the house anew each time and also ends when the house is
            // gone; the lookup after the wait then skips the request.
            co_await Until([] {
                const House* house = House::Instance();
                return !house || !house->IsVideoPlaying();
            });
        }
        if (House* house = House::Instance()) {
            if (onlyShowVideoWall) {
                // A snapshot is given no callback, so this path neither hides the wall again nor
                // fires triggersWhenFinished.
                house->ShowVideoEventSnapshot(VideoId, VideoStartTime);
            } else {
                // A start of 12 and a duration of 5 ask for 12 to 17; the defaults 0 and -1 pass
                // -1 as the end. The callback holds a Ref because the fragment may be destroyed
                // before the video ends.
                house->PlayerVideoEvent(VideoId, PartId < 0, PartId, VideoStartTime,
                                        VideoStartTime + VideoDuration, [self = Ref<Fragment>(this)] {
                                            if (Fragment* fragment = self.Get())
                                                fragment->VideoFinishCallback();
                                        });
            }
        }
    }
    for (int i = 0; i < kWallDelayFrames; ++i) co_await NextFrame();
    if (SceneObject* wall = VideoWall.Get()) wall->SetActive(true);
    // A house video finishes through the callback above; only a fake image times its own end.
    if (!justFakeImage) co_return;
    co_await Seconds(VideoDuration);
    VideoFinishCallback();
}

void Fragment::VideoFinishCallback() {
    Timeline* director = VideoDirector.Get();
    // Rewinding and restoring the field of view apply to parts only. A whole video, with a
    // negative PartId, leaves the director's time and the camera as they are.
    if (director && PartId >= 0) director->SetTime(0);
    if (SceneObject* video = VideoObject.Get(); video && DisableVideoObjectWhenStop) video->SetActive(false);
    if (SceneObject* wall = VideoWall.Get(); wall && hideVideoWallWhenStop) wall->SetActive(false);
    if (Camera* camera = _cameraBeforePlayVideo.Get();
        camera && PartId >= 0 && _cameraFovBeforePlayVideo > 0) {
        camera->SetFieldOfView(_cameraFovBeforePlayVideo);
    }
    GameManager* game = GameManager::Instance();
    if (game) {
        for (const Ref<SceneObject>& element : triggersWhenFinished) game->StartTrigger(element);
    }
    // The game manager hosts the delay because a taken fragment is inactive by now. DestroyLater
    // is static and works on Refs, so an object that vanishes during the wait is simply skipped.
    if (destoryWhenStop && game) game->Start(DestroyLater(Ref<SceneObject>(&Object()), VideoWall));
}

Routine Fragment::DestroyLater(Ref<SceneObject> fragment, Ref<SceneObject> wall) {
    co_await Seconds(kDestroyDelay);
    if (SceneObject* object = fragment.Get()) Engine::Current().Destroy(*object);
    if (SceneObject* screen = wall.Get()) Engine::Current().Destroy(*screen);
}

}  // namespace sl
