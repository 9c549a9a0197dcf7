#pragma once
/// The music and sound-effect switches and volume scales: pushed to the sound parameters
/// "MusicVoloum" and "SFXVoloum" and kept in the store; the level's plain music and ambience
/// paused and resumed; the one active background-music object; one-shot effects on a child
/// "TempAudio" of whoever asks. Unlike other run-wide managers it lives as long as its object.

#include <string_view>

#include "core/singleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class AudioSource;
class SceneObject;

class SoundManager final : public PersistentSingleton<SoundManager> {
public:
    static constexpr std::string_view kTempAudio = "TempAudio";
    static constexpr std::string_view kMusicParameter = "MusicVoloum";
    static constexpr std::string_view kSfxParameter = "SFXVoloum";
    // Sound keys of the store.
    static constexpr std::string_view kMusicKey = "BgMusic";
    static constexpr std::string_view kSfxKey = "Sfx";
    static constexpr std::string_view kMusicScaleKey = "BGMusicVolumeScale";
    static constexpr std::string_view kSfxScaleKey = "SFXVolumeScale";

    /// The level's plain music object; the object tagged "BgSound" when not set. Its children 0
    /// and 1 carry the two ambience sources.
    Ref<SceneObject> BgMusic;
    bool MusicOn = true;
    /// While off, `PlaySound` and `StopSound` do nothing.
    bool SfxOn = true;
    /// The volume of a source started by `PlayBackgroundMusic`.
    float MusicVolumeScale = 0.3f;
    /// The volume of a newly made "TempAudio" source.
    float SfxVolume = 1;
    /// `ReInitialize` ends with both switches on and both scales at 1.
    bool ForceOn = false;

    float BgVolumeScale() const { return bgVolumeScale_; }
    /// 0 while the game is paused.
    float SFXVolumeScale() const { return sfxVolumeScale_; }
    /// The one active background-music object.
    SceneObject* BgObject() const { return bgObject_.Get(); }
    AudioSource* BackgroundMusicSource() const;

    void ToggleBackGroundMusic(bool on);
    void ToggleSFX(bool on);
    void AdjustBGMusicVolume(float scale);
    void AdjustSFXVolume(float scale);
    /// Re-reads the stored switches and scales (an absent key counts as on, or 1) and applies them.
    void ReInitialize();
    /// Pauses (or resumes) the plain music, the ambience and the active music object.
    void SetPause(bool pause);
    /// Makes `music` the one active music object; none re-activates the active one.
    void SetBgMusic(SceneObject* music);
    void PlayBackgroundMusic(AudioSource& source);
    /// Plays `clip` on the holder's "TempAudio" child (made when missing) at `volume` (at or below
    /// 0: the last volume asked there) times the effects scale. None while effects are off.
    AudioSource* PlaySound(const AudioClip& clip, SceneObject& holder, float volume);
    void StopSound(SceneObject& holder);
    /// Re-activates the active music object one frame later.
    Routine StartBgMusic();

    static void Describe(TypeInfo<SoundManager>& type);

protected:
    /// Writes the default sound keys that are absent; the run-wide rule does not apply.
    void OnWake() override;

private:
    static float StoredMusicScale();
    static float StoredSfxScale();

    Ref<AudioSource> bgMusicSource_;
    Ref<SceneObject> bgObject_;
    float bgVolumeScale_ = 1;
    float sfxVolumeScale_ = 1;
};

}  // namespace sl
