// The shipped start screen, heard on the loopback device: its music, and the click of a control
// that a key press gives the focus.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/listening.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/scratch_folder.h"
#include "platform/ui/event_system.h"

namespace sl {
namespace {

constexpr double kFrameSeconds = 1.0 / 30;
/// Ten seconds of frames: the longest any step here may take.
constexpr int kPatienceFrames = 300;
/// Well above silence, well below the music.
constexpr float kAudibleRms = 0.01f;

class StartSoundTest : public testing::Test {
protected:
    void SetUp() override {
        GameOptions options;
        options.contentDir = SL_CONTENT_DIR;
        options.userDir = user_.Path();
        options.sound = AudioOutput::Loopback;
        game_ = CreateEngine(options);
        ASSERT_TRUE(game_);
        ASSERT_TRUE(game_->LoadStartScene());
    }

    Engine& GetEngine() { return game_->GetEngine(); }
    /// What `count` frames mixed, end to end.
    test::Heard Frames(int count) {
        test::Heard heard;
        for (int i = 0; i < count; ++i) {
            GetEngine().RunFrame(kFrameSeconds);
            std::span<const float> mix = GetEngine().System<AudioSystem>()->LastFrameMix();
            heard.samples.insert(heard.samples.end(), mix.begin(), mix.end());
        }
        return heard;
    }
    /// Runs frames until `done`, at most kPatienceFrames; whether it came.
    template <typename Done>
    bool Until(Done done) {
        for (int i = 0; i < kPatienceFrames && !done(); ++i) Frames(1);
        return done();
    }
    /// A real key press, seen by the next frame.
    void Key(const char* key, bool down) {
        GetEngine().System<InputSystem>()->Push(
            InputEvent::Key(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, *KeyCodeOf(key)));
    }
    std::string Focus() {
        SceneObject* selected = EventSystem::Current() ? EventSystem::Current()->Selected() : nullptr;
        return selected ? selected->Path() : std::string();
    }

private:
    test::ScratchFolder user_;
    std::unique_ptr<Game> game_;
};

TEST_F(StartSoundTest, TheMusicPlaysAndAKeyThatMovesTheFocusClicks) {
    ASSERT_TRUE(Until([&] {
        const Scene* scene = GetEngine().Scenes().ActiveScene();
        return scene && scene->Name() == "Start";
    }));
    EXPECT_GT(Frames(30).Rms(), kAudibleRms) << "the start screen's music";

    const std::string first = "Canvas/Options/Menu/New";
    ASSERT_TRUE(Until([&] { return Focus() == first; })) << "the menu never took the focus";
    // Quiet the music and wind; the controls' clicks are all that is left.
    GetEngine().Find("Music")->SetActive(false);
    Frames(2);
    const test::Heard quiet = Frames(15);
    EXPECT_EQ(quiet.SilentFrames(), quiet.Frames()) << "silent with the music off";

    Key("Down", true);
    Frames(1);
    Key("Down", false);
    const test::Heard moved = Frames(10);
    EXPECT_NE(Focus(), first) << "the key moved the focus";
    EXPECT_LT(moved.SilentFrames(), moved.Frames()) << "the newly focused control clicks";
}

}  // namespace
}  // namespace sl
