/*
 * Follows sound events from their JSON definition to the mixed output. The fixture writes
 * events.json and two tones to a scratch folder and starts an engine on it; tests then post
 * events, set switches, states and parameters, and check the result by loudness, frequency and the
 * number of playing instances. Instances end or fade as sound is mixed, so the tests call Listen
 * to let time pass. The last test makes the same calls with no audio system.
 */
#include <gtest/gtest.h>

#include "listening.h"
#include "platform/audio/audio_types.h"
#include "platform/audio/sound_emitter.h"
#include "platform/audio/sound_file.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/transform.h"
#include "platform/storage/files.h"
#include "platform/storage/scratch_folder.h"

namespace sl::test {
namespace {

constexpr float kAudible = 0.05f;

// Low and High stand for different clips that can be told apart by frequency. Step is scaled
// twice, by its own FootstepVoloum and by SFXVoloum through the Sfx bus. Gone names a clip that
// the fixture does not write.
constexpr std::string_view kEvents = R"({ "version": 1,
  "parameters": {
    "SFXVoloum": { "default": 1, "min": 0, "max": 1 },
    "FootstepVoloum": { "default": 1, "min": 0, "max": 1 } },
  "buses": { "Sfx": { "parameters": ["SFXVoloum"] } },
  "switches": { "Surface": { "default": "Grass", "values": ["Grass", "Stone"] } },
  "states": { "Music": { "default": "Calm", "fade": 0.2,
                         "values": { "Calm": "CalmMusic", "Danger": "DangerMusic", "Silent": "" } } },
  "events": {
    "Step": { "switch": "Surface", "variants": { "Grass": ["Low"], "Stone": ["High"] },
              "bus": "Sfx", "parameters": ["FootstepVoloum"], "maxInstances": 2 },
    "Hum": { "clips": ["Low"], "loop": true, "spatial": true, "rolloff": "Linear",
             "minDistance": 1, "maxDistance": 11 },
    "Quiet": { "stop": ["Hum"], "fade": 0.1 },
    "CalmMusic": { "clips": ["Low"], "loop": true },
    "DangerMusic": { "clips": ["High"], "loop": true },
    "Gone": { "clips": ["NoSuchClip"] } } })";

/// An engine whose sound reads its events and clips (written here as files) from a content folder.
class Events : public testing::Test {
protected:
    static constexpr int kRate = AudioOptions::kDefaultLoopbackRate;

    Events() : audio(engine.AddSystem<AudioSystem>(Options(folder))) {}

    // Writes the files as well as returning the options. It runs as an argument of AddSystem, so
    // the events and clips are on disk before the audio system is created.
    static AudioOptions Options(const ScratchFolder& folder) {
        CreateFolders(folder / "Audio");
        WriteFileAtomic(folder / "Audio/events.json", kEvents);
        for (auto [name, hz] : {std::pair{"Low", 220.0f}, std::pair{"High", 880.0f}}) {
            ToneShape shape;
            shape.frequency = hz;
            // Half a second, so an unlooped Step ends by itself within a test.
            shape.seconds = 0.5f;
            WriteFileAtomic(folder / ("Audio/" + std::string(name) + ".wav"),
                            EncodeWav(SynthTone(name, shape)));
        }
        AudioOptions options;
        options.output = AudioOutput::Loopback;
        options.content = folder.Path();
        return options;
    }
    Heard Listen(float seconds) { return {audio.Render(int(std::lround(seconds * kRate)))}; }
    /// Hz of what plays, from zero crossings over 0.1 s.
    float Frequency() { return float(Listen(0.1f).ZeroCrossings()) * 5; }

    // Members are built in this order: the folder before the audio system that reads it, and the
    // audio system before the events taken from it.
    ScratchFolder folder;
    Engine engine;
    Scene& scene = engine.Scenes().CreateScene("Test");
    AudioSystem& audio;
    SoundEvents& events = audio.Events();
    SceneObject& player = engine.CreateObject("Player");
};

TEST_F(Events, PostOnAnObjectScaledByItsParametersAndCapped) {
    const SoundEvent step{"Step"};
    // Post returns a nonzero id for a started instance and 0 when nothing was started.
    EXPECT_NE(step.Post(player), 0u);
    const float full = Listen(0.1f).Rms();
    EXPECT_GT(full, kAudible);

    SetSoundParameter("SFXVoloum", 0);
    Listen(0.05f);
    EXPECT_LT(Listen(0.1f).Rms(), 1e-4f) << "the bus's parameter silences it";
    // Besides testing the limit, this brings the bus back to full, which the ratio against `full`
    // below relies on.
    SetSoundParameter("SFXVoloum", 7);
    EXPECT_FLOAT_EQ(SoundParameter("SFXVoloum"), 1) << "kept within its range";

    SetSoundParameter("FootstepVoloum", 0.5f, &player);
    Listen(0.05f);
    EXPECT_NEAR(Listen(0.1f).Rms() / full, 0.5f, 0.05f) << "the object's own value";
    ResetSoundParameter("FootstepVoloum", &player);
    EXPECT_FLOAT_EQ(SoundParameter("FootstepVoloum", &player), 1);

    // The first step has played 0.1 + 0.05 + 0.1 + 0.05 + 0.1 = 0.4 s of its 0.5 s and still
    // counts, so this second one fills the cap of two.
    EXPECT_NE(step.Post(player), 0u);
    EXPECT_EQ(step.Post(player), 0u) << "at its cap of two";
    EXPECT_EQ(events.PlayingCount("Step"), 2);
    // Long enough for the newer instance too, which frees both places for the Post at the end.
    Listen(0.5f);
    EXPECT_EQ(events.PlayingCount("Step"), 0) << "finished instances let go";
    EXPECT_NE(step.Post(player), 0u);
}

TEST_F(Events, SwitchesPickClipsPerObject) {
    SceneObject& other = engine.CreateObject("Other");
    const SoundEvent step{"Step"};
    SoundSwitch{"Surface", "Stone"}.Set(player);

    step.Post(other);
    EXPECT_NEAR(Frequency(), 220, 20) << "the group's default";
    // The first step still has 0.4 s to run. It is cut at once, or both tones would mix in the
    // next reading.
    events.StopAll(nullptr, 0);
    step.Post(player);
    EXPECT_NEAR(Frequency(), 880, 20);
    EXPECT_EQ(events.Switch("Surface", &other), "Grass");
}

TEST_F(Events, StatesStartTheirEventAndFadeTheOneLeft) {
    SoundState{"Music", "Calm"}.Set();
    EXPECT_EQ(events.PlayingCount("CalmMusic"), 1);
    SoundState{"Music", "Calm"}.Set();
    EXPECT_EQ(events.PlayingCount("CalmMusic"), 1) << "an unchanged state does nothing";
    EXPECT_NEAR(Frequency(), 220, 20);

    SoundState{"Music", "Danger"}.Set();
    EXPECT_EQ(events.PlayingCount("CalmMusic"), 1) << "fading out";
    // Exactly the state's 0.2 s fade; until it is over, the old music still counts as playing.
    Listen(0.2f);
    EXPECT_EQ(events.PlayingCount("CalmMusic"), 0);
    EXPECT_NEAR(Frequency(), 880, 20);

    SoundState{"Music", "Silent"}.Set();
    Listen(0.25f);
    EXPECT_EQ(Listen(0.1f).Rms(), 0.0f);
    EXPECT_EQ(events.State("Music"), "Silent");
}

TEST_F(Events, PlacedEventsFollowTheirEmitterAndEndWithIt) {
    SceneObject& hum = engine.CreateObject("Hum");
    const SoundEvent event{"Hum"};
    hum.GetTransform().SetPosition({0, 0, 1});
    event.Post(hum);
    Listen(0.05f);
    const float near = Listen(0.1f).Rms();
    // Hum rolls off linearly from 1 to 11, so distance 6 is half way and gives half the level. No
    // listener is created here, and the distances hold as measured from the origin.
    hum.GetTransform().SetPosition({0, 0, 6});
    Listen(0.05f);
    EXPECT_NEAR(Listen(0.1f).Rms() / near, 0.5f, 0.05f);

    // Another event stops it over its fade.
    SoundEvent{"Quiet"}.Post(hum);
    EXPECT_EQ(events.PlayingCount("Hum"), 1);
    // Outlasts Quiet's 0.1 s fade. Right after the post, the hum was still counted.
    Listen(0.15f);
    EXPECT_EQ(events.PlayingCount("Hum"), 0);

    event.Post(hum);
    // The hum loops, so it would not end by running out; what stops it is the loss of its object.
    engine.Destroy(hum);
    engine.RunFrame(1.0 / 30);
    EXPECT_EQ(events.PlayingCount("Hum"), 0);
    EXPECT_EQ(Listen(0.1f).Rms(), 0.0f);
}

TEST_F(Events, UnknownEventsAndMissingClipsAreLoggedByNameAndPlayNothing) {
    LogCapture log;
    // Four posts leave two warnings: the repeated name is logged once and the empty event not at
    // all.
    EXPECT_EQ(SoundEvent{"Nope"}.Post(player), 0u);
    EXPECT_EQ(SoundEvent{"Nope"}.Post(player), 0u);
    EXPECT_EQ(SoundEvent{"Gone"}.Post(player), 0u);
    EXPECT_EQ(SoundEvent{}.Post(player), 0u) << "an empty event is silent";
    const auto warnings = log.At(log::Level::Warn);
    ASSERT_EQ(warnings.size(), 2u) << "each once";
    EXPECT_NE(warnings[0].find("\"Nope\""), std::string::npos);
    // For a known event with a missing clip, the warning names the clip and not the event.
    EXPECT_NE(warnings[1].find("\"NoSuchClip\""), std::string::npos);
}

TEST_F(Events, EmittersActOnTheirNotificationsAsLevelDataSays) {
    // The scene text names its components by type, so the audio types are registered before it is
    // built.
    RegisterAudioTypes(TypeRegistry::Get());
    SceneFiles files(folder.Path());
    ASSERT_TRUE(files.BuildFromText(R"({ "version": 1, "objects": [
        { "name": "Rain", "active": false, "components": [
            { "type": "AmbientSound", "event": "CalmMusic", "triggers": ["Enable"], "fadeOut": 0.1 } ] },
        { "name": "Bell", "components": [ { "type": "SoundEmitter", "event": "DangerMusic" } ] } ] })",
                                    "Scenes/Sounds.json", scene));
    // Counted from the end, because the fixture's Player is already a root of this scene.
    SceneObject& rain = scene.Root(scene.RootCount() - 2);
    SceneObject& bell = scene.Root(scene.RootCount() - 1);
    auto& ambient = *rain.GetComponent<AmbientSound>();

    // Rain is loaded inactive, so its Enable trigger first fires here.
    rain.SetActive(true);
    EXPECT_TRUE(ambient.IsPlaying());
    rain.SetActive(false);
    // Longer than the 0.1 s fadeOut. CalmMusic loops and would otherwise go on.
    Listen(0.15f);
    EXPECT_FALSE(ambient.IsPlaying()) << "an ambient sound ends with its object being on";

    EXPECT_EQ(events.PlayingCount("DangerMusic"), 0) << "no trigger listed: posted only when told";
    bell.SendMessage("Post");
    EXPECT_EQ(events.PlayingCount("DangerMusic"), 1);
    bell.SendMessage("Stop");
    // Bell sets no fadeOut, and its sound is gone at once, with nothing mixed in between.
    EXPECT_EQ(events.PlayingCount("DangerMusic"), 0);
}

TEST(EventsWithoutSound, DoNothing) {
    Engine engine;
    engine.Scenes().CreateScene("Test");
    SceneObject& o = engine.CreateObject("O");
    EXPECT_EQ(SoundEvent{"Step"}.Post(o), 0u);
    SoundState{"Music", "Calm"}.Set();
    SetSoundParameter("SFXVoloum", 0.5f);
    // With no audio system the value set above is not kept, and the answer is 0 rather than a
    // declared default of 1.
    EXPECT_EQ(SoundParameter("SFXVoloum"), 0.0f);
}

}  // namespace
}  // namespace sl::test
