/*
 * Boots the engine on a manager scene, loads a level and checks how saved cues, the clip switch,
 * effects and cue events change the audio sources and the stored keys. StartLevel separates boot
 * from level load so that a test can write preferences the level then finds. Components under test
 * sit on inactive objects, get their clips while inactive, and begin when the object is activated.
 * Results are read both from live volumes and playback and from the `CurrBg...` keys, since a
 * later run restores from the latter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/level_manager.h"
#include "core/sound/play_bg_sound.h"
#include "core/sound/play_sound.h"
#include "core/sound/sound_manager.h"
#include "core/sound/xa_state.h"
#include "core_files_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_synth.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {
namespace {

/// A level's sound layout: the "Music" groups with their cues, the "BgSound" sources, a sound
/// manager and a level manager.
constexpr std::string_view kLevel = R"({"version": 1, "objects": [
  {"name": "Level_1", "components": [{"type": "LevelManager", "bgSound": "Background"}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "CharacterBehavior"}]},
  {"name": "Sound", "components": [{"type": "SoundManager"}]},
  {"name": "Music", "tag": "Music", "children": [
    {"name": "Main", "children": [
      {"name": "Calm", "components": [{"type": "XaState"}]},
      {"name": "Tense", "components": [{"type": "XaState", "Delay": 0.5, "NextStateGo": "Music/Main/Calm"}]},
      {"name": "Pause", "components": [{"type": "XaState"}]}]},
    {"name": "Ambience", "children": [{"name": "Wind"}, {"name": "Rain"}]}]},
  {"name": "Background", "tag": "BgSound", "active": false,
   "components": [{"type": "AudioSource", "playOnAwake": false}],
   "children": [{"name": "Amb0", "components": [{"type": "AudioSource", "playOnAwake": false}]},
                {"name": "Amb1", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
  {"name": "Switch", "active": false, "components": [{"type": "PlayBgSound", "fadeOutDuration": 0.2,
                                                       "fadeInDuration": 0.2}]},
  {"name": "Effect", "active": false, "components": [
    {"type": "AudioSource", "playOnAwake": true, "loop": false},
    {"type": "PlaySound", "fadeInDuration": 2}]},
  {"name": "Chime", "active": false, "components": [
    {"type": "AudioSource", "playOnAwake": false, "loop": false}, {"type": "PlaySound", "loop": true}]},
  {"name": "Elsewhere", "children": [{"name": "Cue", "components": [{"type": "XaState"}]}]}]})";

class MusicTest : public test::CoreFilesFixture {
protected:
    MusicTest() {
        WriteManagerScene("Boot");
        WriteScene("Level_1", kLevel);
    }
    // Preferences exist once the boot scene runs, so `setUp` is called between the two loads;
    // writing them after the level has loaded would miss whatever reads them during its set-up.
    template <class F>
    void StartLevel(F&& setUp) {
        Start("Boot");
        setUp(Prefs());
        GetEngine().Scenes().LoadScene("Level_1");
        Frames(2);
    }
    // Dereferences the instance unchecked, so it may be called only after StartLevel.
    LevelManager& Level() { return *LevelManager::Instance(); }
    // Used only on objects that are already active; inactive ones are reached through Any. A
    // missing object or component would be dereferenced as null.
    AudioSource& Source(std::string_view path) {
        return *GetEngine().Find(path)->GetComponent<AudioSource>();
    }
    // Compares full paths over all objects, inactive ones included, and returns the first match.
    // Throwing lets it return a reference and makes a mistyped path fail the test instead of
    // crashing it.
    SceneObject& Any(std::string_view path) {
        for (SceneObject* o : GetEngine().AllObjects(true)) {
            if (o->Path() == path) return *o;
        }
        throw std::runtime_error("no object");
    }

    // The name matters as much as the sound: the same-clip test below makes a second clip that is
    // also called "tone".
    AudioClip tone = SynthTone("tone", {.seconds = 2});
};

TEST_F(MusicTest, AFreshLevelSilencesEveryCue) {
    StartLevel([](PrefStore&) {});
    Level().PlayBgMusic();
    for (std::string_view cue : {"Music/Main/Calm", "Music/Main/Tense", "Music/Ambience/Wind"}) {
        EXPECT_FALSE(Any(cue).ActiveSelf()) << cue;
    }
    // No checkpoint: the background object keeps its scene state.
    EXPECT_FALSE(Any("Background").ActiveSelf());
}

TEST_F(MusicTest, TheSavedCueComesBackWithItsVolume) {
    StartLevel([](PrefStore& store) {
        // Id 0 already counts as a checkpoint: it is enough for PlayBgMusic to activate the
        // background object.
        store.SetInt("CheckPointId", 0);
        store.SetString("CurrBgMusic", "Tense");
        // Zero is a valid saved volume and must come back as silence, while the negative value
        // below leaves its source at 1.
        store.SetFloat("CurrBgMusicVolume", 0);
        // The number in the key picks the source: ambience 1 belongs to Background/Amb1, and the
        // cue is looked up by name in the Ambience group.
        store.SetString("CurrBgAmbience1", "Rain");
        store.SetFloat("CurrBgAmbience1Volume", -1);    // ignored
        store.SetFloat("CurrBgAmbience0Volume", 0.3f);  // without its cue: not applied
    });
    Level().PlayBgMusic();
    EXPECT_TRUE(Any("Background").ActiveSelf());
    EXPECT_TRUE(Any("Music/Main/Tense").ActiveSelf());
    EXPECT_EQ(SoundManager::Instance()->BgObject(), &Any("Music/Main/Tense"));
    EXPECT_FLOAT_EQ(Source("Background").Volume(), 0);
    EXPECT_TRUE(Any("Music/Ambience/Rain").ActiveSelf());
    EXPECT_FLOAT_EQ(Source("Background/Amb1").Volume(), 1);
    EXPECT_FLOAT_EQ(Source("Background/Amb0").Volume(), 1);

    // Pausing swaps the active cue for the group's Pause child, and resuming must find the way
    // back to Tense, not merely switch Pause off.
    Level().PauseBgMusic();
    EXPECT_TRUE(Any("Music/Main/Pause").ActiveSelf());
    EXPECT_FALSE(Any("Music/Main/Tense").ActiveSelf());
    Level().ResumeBgMusic();
    EXPECT_TRUE(Any("Music/Main/Tense").ActiveSelf());
    EXPECT_FALSE(Any("Music/Main/Pause").ActiveSelf());
}

TEST_F(MusicTest, ASwitchToTheSameClipChangesNothing) {
    // Removes the key before the level loads, so that its absence at the end shows that the switch
    // wrote nothing.
    StartLevel([](PrefStore& store) { store.DeleteKey("CurrBgMusic"); });
    Any("Background").SetActive(true);
    AudioSource& music = Source("Background");
    // Three seconds long against the two of `tone`, yet with the same name, so the two must be
    // matched by name and not by length.
    music.SetClip(SynthTone("tone", {.seconds = 3}));
    music.SetVolume(0.6f);
    music.Play();
    Any("Switch").GetComponent<PlayBgSound>()->clip = tone;
    Any("Switch").SetActive(true);
    // Longer than the 0.2 second fade-out, so a switch that wrongly began would show in the volume
    // by now.
    Frames(10);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.Volume(), 0.6f);
    EXPECT_FALSE(Prefs().HasKey("CurrBgMusic"));
}

TEST_F(MusicTest, ASwitchWithoutAClipFadesOutStopsAndRecordsItself) {
    StartLevel([](PrefStore&) {});
    Any("Background").SetActive(true);
    AudioSource& music = Source("Background");
    music.SetClip(tone);
    music.Play();
    // Its clip was never set. An empty clip is a request for silence, not a switch to be ignored.
    Any("Switch").SetActive(true);
    // Three frames fall inside the 0.2 second fade-out: the volume has dropped but the source must
    // not stop yet.
    Frames(3);
    EXPECT_LT(music.Volume(), 1);
    EXPECT_TRUE(music.IsPlaying());
    Frames(10);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FLOAT_EQ(music.Volume(), 0);
    // The key receives the name of the switch object, not that of a clip, which here does not
    // exist.
    EXPECT_EQ(Prefs().GetString("CurrBgMusic"), "Switch");
    // The source has faded to 0 while the stored volume is 1, so the end of a fade must not leak
    // into the store.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("CurrBgMusicVolume"), 1);
}

TEST_F(MusicTest, AnEffectFadesInToTheScaledVolume) {
    StartLevel([](PrefStore&) {});
    SoundManager::Instance()->AdjustSFXVolume(0.5f);
    // Five seconds outlast the two-second fade; the effect does not loop, so a shorter clip could
    // end before the last check.
    Any("Effect").GetComponent<AudioSource>()->SetClip(SynthTone("long", {.seconds = 5}));
    Any("Effect").SetActive(true);
    AudioSource& effect = Source("Effect");
    EXPECT_TRUE(effect.IsPlaying());
    Frames(30);
    // Thirty frames are half of the two-second fade, so half of the 0.5 target: 0.25. The
    // tolerance covers about two frames of the ramp, each worth 0.5 / 60.
    EXPECT_NEAR(effect.Volume(), 0.25f, 0.02f);
    // Brings the total to 61 frames, one past the 60 of the fade, so the volume must have landed
    // exactly on the target.
    Frames(31);
    EXPECT_FLOAT_EQ(effect.Volume(), 0.5f);
}

TEST_F(MusicTest, ALoopingEffectReplaysAfterAPauseDrawnAnewEachTime) {
    StartLevel([](PrefStore&) {});
    Any("Chime").GetComponent<AudioSource>()->SetClip(SynthTone("chime", {.seconds = 0.5f}));
    Any("Chime").SetActive(true);
    AudioSource& chime = Source("Chime");

    // The clip is heard while its position moves; a delayed play sits at 0.
    std::vector<double> starts;
    std::vector<double> ends;
    bool heard = false;
    // Forty seconds of frames. With a 0.5 second clip and pauses of at most 6, a cycle lasts up to
    // about 6.5 seconds, which leaves room for more than the five starts required below.
    for (int frame = 1; frame <= 40 * 30; ++frame) {
        Frames(1);
        const bool now = chime.Time() > 0;
        if (now && !heard) starts.push_back(frame * kFrameSeconds);
        if (!now && heard) ends.push_back(frame * kFrameSeconds);
        heard = now;
    }
    ASSERT_GE(starts.size(), 5u);
    // The first play comes at once; the pause applies only between plays.
    ASSERT_LT(starts[0], 0.2);
    std::vector<double> pauses;
    // Listening begins in silence, so `ends[i]` closes the play opened by `starts[i]`, and the
    // pause runs from there to `starts[i + 1]`. Writing `i + 1 <` avoids the unsigned wrap that
    // `size() - 1` would have on an empty list.
    for (std::size_t i = 0; i + 1 < starts.size() && i < ends.size(); ++i) {
        pauses.push_back(starts[i + 1] - ends[i]);
        // One frame either way: the end and the start are seen at frame boundaries.
        EXPECT_GE(pauses.back(), 3 - 2 * kFrameSeconds);
        EXPECT_LE(pauses.back(), 6 + 2 * kFrameSeconds);
    }
    // Five starts give at least four pauses; a length drawn once and reused would make the
    // shortest equal the longest.
    EXPECT_NE(*std::min_element(pauses.begin(), pauses.end()),
              *std::max_element(pauses.begin(), pauses.end()));
}

TEST_F(MusicTest, ACueOfTheMusicGroupTakesOverAndIsRememberedButPauseIsNot) {
    StartLevel([](PrefStore&) {});
    ASSERT_TRUE(Level().LevelStarted());
    SceneObject& tense = Any("Music/Main/Tense");
    tense.SetActive(true);
    tense.GetComponent<XaState>()->HandleEvent(tense);
    EXPECT_EQ(SoundManager::Instance()->BgObject(), &tense);
    EXPECT_EQ(Prefs().GetString("CurrBgMusic"), "Tense");
    // Tense has a delay of 0.5 seconds, or 15 frames, before its `NextStateGo` is activated; 20
    // frames leave a margin.
    Frames(20);
    // The delayed next cue.
    EXPECT_TRUE(Any("Music/Main/Calm").ActiveSelf());

    SceneObject& pause = Any("Music/Main/Pause");
    pause.SetActive(true);
    pause.GetComponent<XaState>()->HandleEvent(pause);
    EXPECT_EQ(SoundManager::Instance()->BgObject(), &pause);
    EXPECT_FALSE(tense.ActiveSelf());
    // Pause becomes the current object but leaves the key alone, so the saved cue is still one
    // worth resuming.
    EXPECT_EQ(Prefs().GetString("CurrBgMusic"), "Tense");
}

TEST_F(MusicTest, ACueOutsideTheMusicGroupOnlySetsItsState) {
    StartLevel([](PrefStore&) {});
    XaState& cue = *Object("Elsewhere/Cue").GetComponent<XaState>();
    // A state group and the state to set in it; the check below reads "Calm" back under "Mood".
    cue.data = {"Mood", "Calm"};
    cue.HandleEvent(cue.Object());
    EXPECT_EQ(AudioSystem::Current()->Events().State("Mood"), "Calm");
    // Only cues under the music group become the background object; this one changes the audio
    // state and leaves both the manager and the store untouched.
    EXPECT_EQ(SoundManager::Instance()->BgObject(), nullptr);
    EXPECT_FALSE(Prefs().HasKey("CurrBgMusic"));
    EXPECT_NE(cue.valueID(), 0u);
    EXPECT_TRUE(cue.valueGuid());
}

}  // namespace
}  // namespace sl
