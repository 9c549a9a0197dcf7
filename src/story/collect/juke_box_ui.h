#pragma once
/// The jukebox's list panel: one entry per background clip of the game, labelled from a built-in
/// per-language text. Clips the box offers or that were paid for before can be tried; confirming a
/// new one costs points and keeps it as the level's music, closing unpaid puts the old one back.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class AudioSource;
class JukeBox;
class SceneObject;

class JukeBoxUI final : public Component {
public:
    static constexpr int kClipPrice = 5;

    /// A built-in text naming the clips; "" takes "Data/BgClips".
    std::string audioList;
    Ref<SceneObject> audioListTm;
    Ref<SceneObject> notice;
    float noticeDoruation = 2;
    bool lockPlayer = true;

    static void Describe(TypeInfo<JukeBoxUI>& type);

    void Open(Ref<JukeBox> jukeBox);
    /// Tries the clip of the entry whose toggle has the focus.
    void Pick(bool pick);
    /// Pays for the tried clip and keeps it.
    void Select();
    void Close();
    void SetText(const std::string& name, const std::string& v);
    bool CheckVailable(std::string_view clipName) const;
    void LockPlayer(bool lock);
    void Initialize();

    const std::vector<std::string>& ClipsPlayed() const { return _clipsPlayed; }

protected:
    void OnWake() override;

private:
    Routine HideNotice();
    /// The clip the music source plays now; empty without one.
    AudioClip Playing() const;

    Ref<JukeBox> _box;
    std::string _clipName;
    std::vector<std::string> _clipsPlayed;
    AudioClip _currClip;
    Ref<AudioSource> _bgSoundSource;
};

}  // namespace sl
