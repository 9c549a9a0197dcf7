/*
 * Exercises the sound manager against three places that must agree: the preference store, the
 * mixer parameters and the audio sources. StartLevel boots, lets the test edit the store, then
 * loads the level whose manager reads it. Tests then change settings through the manager, or
 * change the store directly and call ReInitialize or lift a pause, which makes the manager take
 * the stored values again. The last test follows the same values into the settings widgets.
 */
#include "core/sound/sound_manager.h"

#include <gtest/gtest.h>

#include "core/sound/sound_setting_switch.h"
#include "core_files_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_synth.h"
#include "platform/audio/sound_refs.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace sl {
namespace {

class SoundManagerTest : public test::CoreFilesFixture {
protected:
    SoundManagerTest() {
        WriteManagerScene("Boot");
        // `SfxVolume` of 0.8 is deliberately not 1, so the default effect volume can be told apart
        // from the scale it is multiplied by.
        WriteScene("Level", R"({"version": 1, "objects": [
          {"name": "Sound", "components": [{"type": "SoundManager", "SfxVolume": 0.8}]},
          {"name": "Holder"},
          {"name": "Music", "tag": "BgSound", "components": [{"type": "AudioSource", "playOnAwake": false}],
           "children": [{"name": "Amb0", "components": [{"type": "AudioSource", "playOnAwake": false}]},
                        {"name": "Amb1", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
          {"name": "Cue1"}, {"name": "Cue2"}]})");
    }
    /// Runs the boot scene, lets `setUp` write the store, then loads the level.
    template <class F>
    void StartLevel(F&& setUp) {
        Start("Boot");
        setUp(Prefs());
        GetEngine().Scenes().LoadScene("Level");
        Frames(2);
    }
    void StartLevel() {
        StartLevel([](PrefStore&) {});
    }
    SoundManager& Sound() { return *SoundManager::Instance(); }
    // Reads the mixer parameter, which includes the on/off switch, and not the stored scale; with
    // music off it is 0 whatever the store says.
    static float Music() { return SoundParameter(SoundManager::kMusicParameter); }
    static float Sfx() { return SoundParameter(SoundManager::kSfxParameter); }

    AudioClip clip = SynthTone("beep", {.seconds = 0.5f});
};

TEST_F(SoundManagerTest, CreationWritesOnlyTheAbsentSoundKeys) {
    StartLevel([](PrefStore& store) {
        store.SetInt("BgMusic", 0);
        store.SetFloat("BGMusicVolumeScale", 0.4f);
        store.SetFloat("CurrBgMusicVolume", 0.2f);
        store.SetFloat("SFXVolumeScale", 0.6f);
    });
    // Values written before the manager existed must survive its creation, a stored 0 included:
    // off is a setting, not an absent key.
    EXPECT_EQ(Prefs().GetInt("BgMusic"), 0);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("BGMusicVolumeScale"), 0.4f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("CurrBgMusicVolume"), 0.2f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("SFXVolumeScale"), 0.6f);
    // These keys were not written by the test, so they get their defaults of on and full volume.
    EXPECT_EQ(Prefs().GetInt("Sfx"), 1);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("CurrBgAmbience0Volume"), 1);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("CurrBgAmbience1Volume"), 1);
}

TEST_F(SoundManagerTest, ReInitializeAppliesTheStoredSettingsAndAbsentKeysCountAsOn) {
    StartLevel([](PrefStore& store) {
        store.SetInt("BgMusic", 0);
        store.SetFloat("BGMusicVolumeScale", 0.7f);
        store.SetFloat("SFXVolumeScale", 0.5f);
    });
    // Creation has just written this key, so it is deleted only now to see how ReInitialize treats
    // an absent one.
    Prefs().DeleteKey("Sfx");
    Sound().ReInitialize();
    EXPECT_FALSE(Sound().MusicOn);
    EXPECT_TRUE(Sound().SfxOn);
    EXPECT_FLOAT_EQ(Music(), 0);
    EXPECT_FLOAT_EQ(Sfx(), 0.5f);
    // The scale is kept even though music is off and the parameter is 0.
    EXPECT_FLOAT_EQ(Sound().BgVolumeScale(), 0.7f);
    EXPECT_EQ(Prefs().GetInt("BgMusic"), 0);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("BGMusicVolumeScale"), 0.7f);

    // Overrides the stored "off", and the parameter goes to a full 1 rather than to the stored
    // scale of 0.7.
    Sound().ForceOn = true;
    Sound().ReInitialize();
    EXPECT_TRUE(Sound().MusicOn);
    EXPECT_FLOAT_EQ(Music(), 1);
}

TEST_F(SoundManagerTest, MusicScaleWaitsWhileMusicIsOff) {
    StartLevel();
    Sound().ToggleBackGroundMusic(false);
    // Saved at once but held back from the mixer; switching music on again applies it.
    Sound().AdjustBGMusicVolume(0.7f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("BGMusicVolumeScale"), 0.7f);
    EXPECT_FLOAT_EQ(Music(), 0);
    Sound().ToggleBackGroundMusic(true);
    EXPECT_FLOAT_EQ(Music(), 0.7f);
}

TEST_F(SoundManagerTest, PlaysWithoutAVolumeRepeatTheLastUnscaledVolume) {
    StartLevel();
    SceneObject& holder = Object("Holder");
    Sound().AdjustSFXVolume(0.5f);
    // A negative volume means "as last time"; with no earlier play the default is used, giving 0.8
    // × 0.5 = 0.4.
    AudioSource* source = Sound().PlaySound(clip, holder, -1);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->Object().Name(), "TempAudio");
    EXPECT_EQ(source->Object().Parent(), &holder);
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
    // The holder's one child source is reused. The volume stays at 0.4, because the remembered
    // value is the unscaled 0.8; remembering 0.4 would halve it with each play.
    EXPECT_EQ(Sound().PlaySound(clip, holder, -1), source);
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);

    // A play at scale 0 does not mute the holder for good.
    Sound().AdjustSFXVolume(0);
    // A volume of 0 also counts as not given, so the play is silent only because the scale is 0.
    Sound().PlaySound(clip, holder, 0);
    EXPECT_FLOAT_EQ(source->Volume(), 0);
    Sound().AdjustSFXVolume(1);
    Sound().PlaySound(clip, holder, 0);
    // The remembered 0.8 comes back at scale 1.
    EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
    Sound().PlaySound(clip, holder, 0.3f);
    // The explicit 0.3 has replaced the default as the volume to repeat.
    Sound().PlaySound(clip, holder, -1);
    EXPECT_FLOAT_EQ(source->Volume(), 0.3f);
    EXPECT_EQ(holder.ChildCount(), 1u);

    Sound().StopSound(holder);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->Clip().Empty());
}

TEST_F(SoundManagerTest, EffectsSwitchedOffPlayAndStopNothing) {
    StartLevel();
    SceneObject& holder = Object("Holder");
    AudioSource* source = Sound().PlaySound(clip, holder, 1);
    ASSERT_TRUE(source);
    Sound().ToggleSFX(false);
    EXPECT_FLOAT_EQ(Sfx(), 0);
    EXPECT_EQ(Sound().PlaySound(clip, holder, 1), nullptr);
    // With effects off this call is ignored as well, so the sound begun earlier keeps playing.
    Sound().StopSound(holder);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SoundManagerTest, PauseSilencesAndResumeFollowsTheStore) {
    StartLevel();
    // A source played before the level's set-up gives way to the level's own.
    Object("Holder").AddComponent<AudioSource>().SetClip(clip);
    Sound().PlayBackgroundMusic(*Object("Holder").GetComponent<AudioSource>());
    Sound().ReInitialize();  // takes the level's music object
    AudioSource& music = *Object("Music").GetComponent<AudioSource>();
    EXPECT_EQ(Sound().BackgroundMusicSource(), &music);
    music.SetClip(clip);
    music.SetLoop(true);
    music.Play();
    // Gives the manager a current music object, which pausing has to switch off along with the
    // source.
    Sound().SetBgMusic(&Object("Cue1"));

    Sound().SetPause(true);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FLOAT_EQ(Sound().SFXVolumeScale(), 0);
    EXPECT_FLOAT_EQ(Music(), 0);
    EXPECT_FALSE(Sound().BgObject()->ActiveSelf());

    // Changed during the pause, as a settings screen might do, so resuming must read the store and
    // not restore remembered values.
    Prefs().SetInt("BgMusic", 0);
    Sound().SetPause(false);
    // The source runs again although music is off; the silence comes from the parameter checked
    // below.
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(Sound().BgObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(Music(), 0);
    EXPECT_FLOAT_EQ(Sound().SFXVolumeScale(), 1);
}

TEST_F(SoundManagerTest, OneActiveMusicObject) {
    StartLevel();
    SceneObject& first = Object("Cue1");
    SceneObject& second = Object("Cue2");
    Sound().SetBgMusic(&first);
    EXPECT_EQ(Sound().BgObject(), &first);
    Sound().SetBgMusic(&second);
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_TRUE(second.ActiveSelf());
    // The active one again: untouched, even when something else switched it off.
    second.SetActive(false);
    // Repeating the current object returns without activating it, so a caller cannot use this to
    // switch it back on.
    Sound().SetBgMusic(&second);
    EXPECT_FALSE(second.ActiveSelf());
    // Null stands for the current object: it is activated again and not cleared.
    Sound().SetBgMusic(nullptr);
    EXPECT_TRUE(second.ActiveSelf());
}

TEST_F(SoundManagerTest, SettingWidgetsShowTheStoredValues) {
    // The widget objects are named after the preference keys they show, and their scene values, on
    // and 1, differ from what is stored below.
    WriteScene("Settings", R"({"version": 1, "objects": [
      {"name": "Sound", "components": [{"type": "SoundManager"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "BgMusic", "components": [{"type": "RectTransform"}, {"type": "Toggle", "isOn": true},
                                           {"type": "SoundSettingSwitch"}]},
        {"name": "SFXVolumeScale", "components": [{"type": "RectTransform"}, {"type": "Slider", "value": 1},
                                                  {"type": "SoundSettingSwitch"}]}]}]})");
    Start("Boot");
    Prefs().SetInt("BgMusic", 0);
    Prefs().SetFloat("SFXVolumeScale", 0.25f);
    // The store is filled before this load because the widgets take their values as the scene
    // starts.
    GetEngine().Scenes().LoadScene("Settings");
    Frames(2);
    EXPECT_FALSE(Object("Canvas/BgMusic").GetComponent<Toggle>()->IsOn());
    EXPECT_FLOAT_EQ(Object("Canvas/SFXVolumeScale").GetComponent<Slider>()->Value(), 0.25f);
    // The path also runs the other way: a change made through the widget's component reaches the
    // store.
    Object("Canvas/SFXVolumeScale").GetComponent<SoundSettingSwitch>()->AdjustSFXVolume(0.75f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("SFXVolumeScale"), 0.75f);
}

}  // namespace
}  // namespace sl
