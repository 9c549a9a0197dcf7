#pragma once
/// A collectible video fragment of a level. Touched by the player's character, it waits until the
/// character stands (and, with a view condition, until the camera looks the set way), plays its
/// stretch of the level's house video, hides itself and goes into the player's video pack. The
/// level manager numbers fragments and keeps the taken ones. Fragments exist only under the hub.

#include <string>
#include <vector>

#include "platform/audio/sound_refs.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "story/collect/fragment_item.h"

namespace sl {

class Camera;
class CharacterBehavior;
class FragmentProxy;
class QuilloController;
class SceneObject;
class Timeline;
class VideoPack;

class Fragment final : public Component {
public:
    /// The camera must look along `camDirAllowPlay` at least this much for a take.
    static constexpr float kViewDot = 0.8f;

    int VideoId = 0;
    /// Negative: the whole video, played as the level-end video.
    int PartId = 0;
    std::string Icon;
    std::string Desc;
    Ref<SceneObject> Effect;
    Ref<SceneObject> VideoObject;
    Ref<SceneObject> VideoWall;
    Ref<Timeline> VideoDirector;
    float VideoDelay = 0;
    /// 0 or less: the house's own start of the video.
    float VideoStartTime = 0;
    /// Start plus duration below 0: the house's own stop.
    float VideoDuration = -1;
    std::vector<Ref<SceneObject>> triggersWhenStart;
    std::vector<Ref<SceneObject>> triggersWhenFinished;
    Vec3 camDirAllowPlay{0};
    bool DisableVideoObjectWhenStop = true;
    bool hideVideoWallWhenStop = true;
    bool dontDestoryOnLoad = false;
    bool destoryWhenStop = false;
    /// Shows a still frame of the video instead of playing it, and adds nothing to the pack.
    bool onlyShowVideoWall = false;
    /// No house video: the wall shows and the finish follows after `VideoDuration`.
    bool justFakeImage = false;
    bool forceShowAndPlay = false;
    SoundEvent WhenGetEvent;

    static void Describe(TypeInfo<Fragment>& type);

    /// The level object number, written by the level manager.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    /// Taken: its index is recorded with the level.
    bool InPack() const { return inPack_; }

    /// The character touched it: starts the wait for ground and view.
    void OnGet();
    /// Takes the fragment without playing its video.
    void PutIntoPack();
    /// Gives a fragment taken since the last checkpoint back, when its video never started.
    void OnPlayerDie();
    void Show(bool show);
    /// True starts the video once; false hides the video object and the wall.
    void EnableVideo(bool enable);
    /// Makes `player` (when named "Player") report touches to this fragment.
    void AddProxy(SceneObject& player);

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateStep() override;

private:
    bool FindPlayer();
    Routine WaitForShowVideo();
    Routine Play();
    void VideoFinishCallback();
    static Routine DestroyLater(Ref<SceneObject> fragment, Ref<SceneObject> wall);
    RoutineHandle StartHosted(Routine routine);

    int index_ = -1;
    bool inPack_ = false;
    Vec3 positionOrg{0};
    FragmentItemRef _item;
    Ref<VideoPack> _pack;
    Ref<QuilloController> _controller;
    Ref<CharacterBehavior> _character;
    bool _alreadyPlayed = false;
    int _checkPointCounter = -1;
    Ref<FragmentProxy> _proxy;
    Ref<Camera> _cameraBeforePlayVideo;
    float _cameraFovBeforePlayVideo = 0;
};

}  // namespace sl
