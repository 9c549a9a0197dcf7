#pragma once
/// A music box in a level. With the player's character in its volume and the camera looking
/// along its opening direction a tip shows; E opens the list panel of background clips and E
/// again closes it. The box plays the clips the panel tries on the level's background music.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class AudioSource;
class SceneObject;

class JukeBox : public Component {
public:
    /// The camera must look along `openDirection` at least this much for the tip.
    static constexpr float kViewDot = 0.9f;
    static constexpr std::string_view kOpenKey = "E";

    std::vector<AudioClip> audios;
    Ref<SceneObject> ui;
    Vec3 openDirection{0, 0, 1};
    Ref<SceneObject> openTips;

    static void Describe(TypeInfo<JukeBox>& type);

    const AudioClip& Current() const { return _currPlayed; }
    bool Opened() const { return _opened; }
    /// Acts only on a change: opening shows the panel and sends it "Open" with this box,
    /// closing sends it "Close".
    void OpenUI(bool open);
    /// Plays a clip of this box, else the built-in "Music/" clip of that name.
    void Play(const std::string& clipname);
    /// Whether this box offers the clip of that name.
    bool Offers(std::string_view clipname) const;

    /// The audio source of the object tagged "BgSound", the level's background music.
    static AudioSource* BackgroundMusic();
    /// A clip's name as the lists write it: without the folders ("Music/Calm" is "Calm").
    static std::string_view ClipName(const AudioClip& clip);
    /// Whether this frame's press of E is a box's: E went down while a box shows its tip or its
    /// list. E also turns the camera; at a box the press only opens or closes the list.
    static bool TakesOpenKeyPress();

protected:
    void OnWake() override;
    void OnStep() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool FromPlayer(const Collider& other) const;

    Ref<SceneObject> _ui;
    AudioClip _currPlayed;
    Ref<AudioSource> _bgSoundSource;
    bool _opened = false;
};

}  // namespace sl
