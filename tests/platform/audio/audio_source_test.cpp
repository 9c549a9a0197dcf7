/*
 * Plays sources into the loopback output and measures the mixed samples: loudness by root mean
 * square, pitch by zero crossings, delays by leading silent frames. Listen is both the clock and
 * the microphone, as each call mixes the next stretch of sound. A call whose result is dropped
 * still moves playback on, which the tests use to let gains settle or clips run out. One test lets
 * engine frames do the mixing instead.
 */
#include <gtest/gtest.h>

#include "listening.h"
#include "platform/audio/audio_listener.h"
#include "platform/scene/clock.h"
#include "platform/scene/transform.h"

namespace sl::test {
namespace {

constexpr float kTone = 440;
/// The sine tones here peak at 0.5: about 0.35 root mean square at full volume.
constexpr float kAudible = 0.05f;

class Sources : public ListeningTest {};

TEST_F(Sources, PlayIsHeardAndVolumeZeroIsSilent) {
    ASSERT_EQ(audio.Output(), AudioOutput::Loopback);
    AudioSource& source = SourceWith(Tone("A", kTone));
    EXPECT_EQ(Listen(0.1f).Rms(), 0.0f) << "nothing plays before Play";

    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    const Heard full = Listen(0.2f);
    EXPECT_NEAR(full.Rms(0), 0.35f, 0.02f);
    EXPECT_NEAR(full.Rms(1), 0.35f, 0.02f) << "a flat mono clip plays on both speakers alike";

    source.SetVolume(0.5f);
    Listen(0.05f);  // the gain glides to its new value
    EXPECT_NEAR(Listen(0.1f).Rms(), 0.175f, 0.02f);

    source.SetVolume(0);
    Listen(0.05f);
    EXPECT_LT(Listen(0.1f).Rms(), 1e-4f);
}

TEST_F(Sources, PitchChangesTheFrequency) {
    AudioSource& source = SourceWith(Tone("A", kTone));
    source.Play();
    const int plain = Listen(0.5f).ZeroCrossings();
    // A sine crosses zero twice a cycle: 2 * 440 * 0.5 = 440 crossings in half a second.
    EXPECT_NEAR(plain, 2 * kTone * 0.5f, 4);

    // Restarting keeps the 1 s clip long enough. After it, 0.25 s at double pitch and 0.5 s at
    // half pitch use 0.5 + 0.25 = 0.75 s of the clip; carrying on from the 0.5 s already played
    // would run past its end.
    source.Stop();
    source.SetPitch(2);
    source.Play();
    EXPECT_NEAR(Listen(0.25f).ZeroCrossings(), plain, 4) << "twice as fast: the same count in half the time";
    source.SetPitch(0.5f);
    EXPECT_NEAR(Listen(0.5f).ZeroCrossings(), plain / 2.0, 4);
}

TEST_F(Sources, EndUnlessLoopingAndKeepTime) {
    AudioSource& source = SourceWith(Tone("Short", kTone, 0.2f));
    source.Play();
    Listen(0.1f);
    EXPECT_NEAR(source.Time(), 0.1f, 0.01f);
    // 0.1 + 0.2 = 0.3 s overruns the 0.2 s clip.
    Listen(0.2f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Listen(0.1f).Rms(), 0.0f);

    source.SetLoop(true);
    source.Play();
    // Two and a half times through the 0.2 s clip.
    Listen(0.5f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(Listen(0.1f).Rms(), kAudible);

    source.Stop();
    source.SetLoop(false);
    // Leaves 0.05 s of the clip: the next 0.04 s are heard, and 0.02 s more pass the end.
    source.SetTime(0.15f);
    source.Play();
    EXPECT_GT(Listen(0.04f).Rms(), kAudible) << "starts where the time was set";
    Listen(0.02f);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Sources, DelayAndPauseHoldTheSound) {
    AudioSource& source = SourceWith(Tone("A", kTone));
    source.PlayDelayed(0.25f);
    EXPECT_TRUE(source.IsPlaying()) << "waiting out its delay counts as playing";
    const Heard delayed = Listen(0.5f);
    EXPECT_NEAR(double(delayed.SilentFrames()), 0.25 * kRate, 2) << "starts on the delay's own sample";

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    const float held = source.Time();
    EXPECT_EQ(Listen(0.2f).Rms(), 0.0f);
    EXPECT_FLOAT_EQ(source.Time(), held);
    source.UnPause();
    EXPECT_GT(Listen(0.1f).Rms(), kAudible);

    // A delay paused part way resumes with what was left of it.
    source.Stop();
    source.PlayDelayed(0.2f);
    // Uses up half of the 0.2 s delay. The 0.3 s listened to while paused take nothing off the
    // rest, so 0.1 s of silence remains after UnPause.
    Listen(0.1f);
    source.Pause();
    EXPECT_EQ(Listen(0.3f).Rms(), 0.0f);
    source.UnPause();
    EXPECT_NEAR(double(Listen(0.3f).SilentFrames()), 0.1 * kRate, 2);
}

TEST_F(Sources, OneShotsLayerOverTheClipAndStopWithIt) {
    AudioSource& source = SourceWith(Tone("Low", 220));
    source.Play();
    const float alone = Listen(0.1f).Rms();
    source.PlayOneShot(Tone("High", 660, 0.3f), 0.5f);
    // Tones of different pitch add by power. At half volume the second one gives sqrt(0.35² +
    // 0.175²), about 0.39, or 1.12 times the clip alone, so 1.05 leaves some room.
    EXPECT_GT(Listen(0.1f).Rms(), alone * 1.05f);
    // The one-shot lasts 0.3 s and has played for 0.1 s, so the silence that follows comes from
    // Stop and not from its running out.
    source.Stop();
    EXPECT_EQ(Listen(0.1f).Rms(), 0.0f);

    source.PlayOneShot(Tone("High", 660, 0.1f));
    EXPECT_GT(Listen(0.05f).Rms(), kAudible);
    EXPECT_FALSE(source.IsPlaying()) << "a one-shot is not the source's clip";
}

TEST_F(Sources, SwitchingOffStopsAndPlayOnAwakeStarts) {
    AudioSource& source = SourceWith(Tone("A", kTone));
    source.SetLoop(true);
    source.Play();
    source.Object().SetActive(false);
    EXPECT_EQ(Listen(0.1f).Rms(), 0.0f);
    source.Play();
    EXPECT_EQ(Listen(0.1f).Rms(), 0.0f) << "an inactive source plays nothing";

    // SourceWith turned this off. It is set while the object is still inactive, so that the
    // activation on the next line is what starts the sound.
    source.SetPlayOnAwake(true);
    source.Object().SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(Listen(0.1f).Rms(), kAudible);
}

TEST_F(Sources, PlayOnAtTimeScaleZeroAndFollowTheEngineFrames) {
    AudioSource& source = SourceWith(Tone("A", kTone));
    source.PlayDelayed(0.1f);
    Time::SetTimeScale(0);
    // Six frames of 1/30 s make 0.2 s; less the 0.1 s delay, the clip stands at 0.1 s. Had the
    // delay followed scaled time, it would never have run out.
    for (int i = 0; i < 6; ++i) engine.RunFrame(1.0 / 30);  // 0.2 s of sound mixed by the frames
    EXPECT_NEAR(source.Time(), 0.1f, 0.01f) << "the delay ran out on the sound clock";
    const Heard lastFrame{{audio.LastFrameMix().begin(), audio.LastFrameMix().end()}};
    EXPECT_EQ(lastFrame.Frames(), std::size_t(kRate / 30));
    EXPECT_GT(lastFrame.Rms(), kAudible);
    EXPECT_GT(Listen(0.1f).Rms(), kAudible);
}

TEST_F(Sources, ListenerPauseHoldsAllButThoseThatIgnoreIt) {
    AudioSource& world = SourceWith(Tone("World", kTone));
    AudioSource& menu = SourceWith(Tone("Menu", kTone), "Menu");
    menu.SetIgnoreListenerPause(true);
    world.Play();
    menu.Play();
    // Both sources play the same tone in step, so their samples add up and one alone has half the
    // level. The stretches listened to are multiples of 0.1 s, which is 44 whole cycles of 440 Hz,
    // so the two are in step again when World resumes and the level returns to `both`.
    const float both = Listen(0.1f).Rms();

    // The pause is static and shared by all listeners; it works here although the test creates no
    // listener object.
    AudioListener::SetPause(true);
    const Heard paused = Listen(0.2f);
    EXPECT_NEAR(paused.Rms(), both / 2, 0.02f);
    EXPECT_TRUE(world.IsPlaying()) << "held by the listener, not paused itself";
    world.Play();
    EXPECT_NEAR(Listen(0.1f).Rms(), both / 2, 0.02f) << "a source started while the listener is paused waits";

    AudioListener::SetPause(false);
    EXPECT_NEAR(Listen(0.1f).Rms(), both, 0.02f);
}

class Placed : public ListeningTest {
protected:
    // A looping, fully spatial tone whose linear roll-off runs from full at distance 1 to silent
    // at 11. At 6 that leaves (11 - 6) / (11 - 1) = 0.5. Without the spatial blend a mono clip
    // would sound alike on both sides wherever it stood.
    AudioSource& PlacedTone(Vec3 where) {
        AudioSource& source = SourceWith(Tone("A", kTone));
        source.SetSpatialBlend(1);
        source.SetRolloff(RolloffMode::Linear);
        source.SetMinDistance(1);
        source.SetMaxDistance(11);
        source.GetTransform().SetPosition(where);
        source.SetLoop(true);
        source.Play();
        return source;
    }
};

TEST_F(Placed, RollOffWithDistanceAndSideFromTheListener) {
    SceneObject& ears = engine.CreateObject("Ears");
    ears.AddComponent<AudioListener>();
    // One unit ahead of the listener is the minimum distance, so this level is the full one that
    // the later ratio is taken against.
    AudioSource& source = PlacedTone({0, 0, 1});
    Listen(0.05f);
    const float near = Listen(0.1f).Rms();
    EXPECT_GT(near, kAudible);

    source.GetTransform().SetPosition({0, 0, 6});
    // Lets the gain settle after the move, so that the next stretch measures the new place alone.
    // The same is done after each later move.
    Listen(0.1f);
    EXPECT_NEAR(Listen(0.1f).Rms() / near, 0.5f, 0.05f) << "half way along a linear roll-off";
    source.GetTransform().SetPosition({0, 0, 20});
    Listen(0.1f);
    EXPECT_LT(Listen(0.1f).Rms(), 1e-4f) << "beyond the maximum distance";

    source.GetTransform().SetPosition({3, 0, 0});
    Listen(0.1f);
    const Heard right = Listen(0.1f);
    EXPECT_GT(right.Rms(1), 2 * right.Rms(0)) << "+x is to the right";

    // Turned to face +x, the same sound is ahead: both ears alike.
    ears.GetTransform().SetRotation(FromEuler({0, 90, 0}));
    Listen(0.1f);
    const Heard ahead = Listen(0.1f);
    EXPECT_NEAR(ahead.Rms(1), ahead.Rms(0), 0.02f);
}

}  // namespace
}  // namespace sl::test
