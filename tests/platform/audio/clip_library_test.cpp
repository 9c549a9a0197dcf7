/*
 * Checks how clip names turn into sounds and how the audio system behaves with no device to play
 * on. The Clips tests write one good and two undecodable files to a scratch folder and look them
 * up through a ClipLibrary, which caches what it decodes and answers with an empty clip when it
 * can't. The last two tests run a whole engine with an unknown device name and with output
 * switched off.
 */
#include "platform/audio/clip_library.h"

#include <gtest/gtest.h>

#include "listening.h"
#include "platform/audio/sound_file.h"
#include "platform/audio/sound_refs.h"
#include "platform/storage/files.h"
#include "platform/storage/scratch_folder.h"
#include "support/expect_errors.h"

namespace sl::test {
namespace {

class Clips : public testing::Test {
protected:
    // The library member is already built when this body runs, so it has to find these files at
    // lookup and not by listing the folder when constructed.
    Clips() {
        CreateFolders(folder / "Audio/Sfx");
        ToneShape shape;
        shape.seconds = 0.1f;
        WriteFileAtomic(folder / "Audio/Sfx/Click.wav", EncodeWav(SynthTone("Click", shape)));
        // Both broken files open with the right marks for their format, so it is the decoding
        // after them that fails.
        WriteFileAtomic(folder / "Audio/Broken.wav", "RIFF....WAVEjunk");
        WriteFileAtomic(folder / "Audio/Broken2.ogg", "OggS and nothing else");
    }

    // Declared before the library, whose initialiser takes its path.
    ScratchFolder folder;
    ClipLibrary library{folder.Path()};
};

TEST_F(Clips, LoadFromTheAudioFolderOnceAndKeepClipsMadeInCode) {
    const AudioClip click = library.Get("Sfx/Click");
    ASSERT_FALSE(click.Empty());
    EXPECT_EQ(click.Name(), "Sfx/Click");
    EXPECT_NEAR(click.Length(), 0.1f, 1e-4f);
    EXPECT_EQ(library.Get("Sfx/Click").Data(), click.Data()) << "decoded once";
    EXPECT_TRUE(library.Exists("Sfx/Click"));

    // Replaces the clip already loaded from disk: the length goes from 0.1 to 0.2 s.
    library.Add(SynthNoise("Sfx/Click", 0.2f, 0.5f, 1));
    EXPECT_NEAR(library.Get("Sfx/Click").Length(), 0.2f, 1e-4f) << "a clip made in code takes the name";
}

TEST_F(Clips, MissingOrUndecodableSoundsAreLoggedByNameOnceAndPlayNothing) {
    LogCapture log;
    // "Nothing" is asked for twice, so four lookups give three warnings.
    for (const char* name : {"Nothing", "Broken", "Broken2", "Nothing"}) {
        const AudioClip clip = library.Get(name);
        EXPECT_TRUE(clip.Empty());
        EXPECT_EQ(clip.Name(), name);
    }
    const auto warnings = log.At(log::Level::Warn);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("\"Nothing\""), std::string::npos);
    EXPECT_NE(warnings[1].find("\"Broken\""), std::string::npos);
    EXPECT_NE(warnings[2].find("\"Broken2\""), std::string::npos);
    EXPECT_FALSE(library.Exists("Nothing"));
}

TEST_F(Clips, NamesNeverLeaveTheAudioFolder) {
    // Lies beside Audio, so "../Secret" points at a real, decodable file and can't pass as merely
    // missing.
    WriteFileAtomic(folder / "Secret.wav", EncodeWav(SynthNoise("Secret", 0.1f, 0.5f, 1)));
    // One error per name, though each goes through both Get and Exists.
    ExpectErrors errors(4);
    // "Sfx/./Click" would lead to the real Click.wav: the form of the name is refused, wherever it
    // points.
    for (const char* name : {"../Secret", "/tmp/Secret", "Sfx/./Click", "Sfx\\Click"}) {
        EXPECT_TRUE(library.Get(name).Empty()) << name;
        EXPECT_FALSE(library.Exists(name)) << name;
    }
}

TEST(NoSoundDevice, TheGameRunsSilentAfterOneLine) {
    LogCapture log;
    Engine engine;
    engine.Scenes().CreateScene("Test");
    AudioOptions options;
    options.deviceName = "No Such Device";
    AudioSystem& audio = engine.AddSystem<AudioSystem>(options);
    EXPECT_NE(audio.Output(), AudioOutput::Device);

    SceneObject& o = engine.CreateObject("Speaker");
    auto& source = o.AddComponent<AudioSource>();
    source.SetClip(SynthNoise("Noise", 0.1f, 0.5f, 1));
    source.Play();
    source.PlayOneShot(source.Clip());
    SoundEvent{"Anything"}.Post(o);
    for (int i = 0; i < 10; ++i) engine.RunFrame(1.0 / 30);
    // The object goes while its sounds are under way, and one more frame runs without it.
    engine.Destroy(o);
    engine.RunFrame(1.0 / 30);

    ASSERT_EQ(log.At(log::Level::Info).size(), 1u);
    EXPECT_NE(log.At(log::Level::Info)[0].find("no sound device \"No Such Device\""), std::string::npos);
}

TEST(NoSoundOutput, EveryCallIsHarmless) {
    Engine engine;
    engine.Scenes().CreateScene("Test");
    AudioOptions options;
    options.output = AudioOutput::None;
    AudioSystem& audio = engine.AddSystem<AudioSystem>(options);
    auto& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    source.SetClip(SynthNoise("Noise", 0.1f, 0.5f, 1));
    source.PlayDelayed(0.05f);
    source.Pause();
    source.UnPause();
    engine.RunFrame(0.1);
    // 100 stereo frames are 200 samples, returned as zeros even with no output.
    EXPECT_EQ(audio.Render(100), std::vector<float>(200, 0.0f));
}

}  // namespace
}  // namespace sl::test
