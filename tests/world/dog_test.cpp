/*
 * Builds a small level from scene text for each test, lets frames pass and checks where the dog
 * stands and, in most tests, what it plays. The shared ground and food come first in the text and
 * the test's own objects follow. The dog is steered from outside: by setting the area's player
 * flags, moving objects or destroying the food. Such a change shows only after some frames, so
 * tests wait for the dog's state before they measure.
 */
#include "world/creatures/dog.h"

#include <gtest/gtest.h>

#include <string>

#include "core/sound/sound_manager.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "world/creatures/animal_bound.h"
#include "world/creatures_fixture.h"

namespace sl {
namespace {

// A long ground with the dog well away from the player and its food further on.
constexpr std::string_view kGround =
    R"({"name": "Ground", "template": "Platform", "position": [10, -0.5, 0], "scale": [40, 1, 6]},
  {"name": "Sound", "components": [{"type": "SoundManager"}]},
  {"name": "Food", "template": "DogFood", "position": [18, 0, 2]})";

Vec3 Horizontal(Vec3 v) {
    // Drops the height, so that a facing check compares directions on the ground plane only.
    return {v.x, 0.0f, v.z};
}

// `more` must hold at least one object and no comma at either end, since the joining comma is
// added here.
std::string Objects(std::string_view more) {
    return std::string(kGround) + "," + std::string(more);
}

class DogTest : public test::CreaturesLevel {
protected:
    // Measures the straight line between the start and end positions, so a dog that turned back
    // midway would score less than it ran. Height is left out.
    float Travel(int frames) {
        const Vec3 from = At("Dog");
        Frames(frames);
        const Vec3 to = At("Dog");
        return glm::length(Vec3(to.x - from.x, 0, to.z - from.z));
    }
};

TEST_F(DogTest, ABarksRunBackToTheFoodTakesOverTheFirstRunInsteadOfAddingToIt) {
    Begin(Objects(R"({"name": "Dog", "template": "Dog", "position": [4, 0, 2],
     "components": [{"type": "Dog", "SomethingToEat": "Food", "RunSpeed": 4, "ReturnToEatDelay": 0.5}]})"));
    // A failed assertion inside Begin only leaves Begin, so the test has to stop itself before it
    // looks up objects.
    if (HasFatalFailure()) return;
    Dog& dog = Get<Dog>("Dog");
    // The 0.5 second delay is 15 frames, so after 30 frames the second run is under way too.
    Frames(30);  // the bark on enabling sent a second run after the one the food started
    // At speed 4, 15 frames of a thirtieth of a second give 2 units. Two runs adding up would give
    // 4, far outside the 20 percent allowed.
    const float expected = dog.RunSpeed * 15 * static_cast<float>(kFrameSeconds);
    EXPECT_NEAR(Travel(15), expected, 0.2f * expected);
    ASSERT_TRUE(FramesUntil(300, [&] { return Get<Animation>("Dog").IsPlaying(dog.eatAnim); }));
    // Dog and food share z 2, so the whole stopping distance lies along x.
    EXPECT_NEAR(At("Dog").x, 18.0f - dog.DistanceToFood, 0.3f) << "stopped at its distance";
}

TEST_F(DogTest, TheRunSoundStartsWhenFollowingBeginsAndPlaysOnWhileFollowing) {
    Begin(Objects(R"({"name": "Dog", "template": "Dog", "position": [12, 0, 0],
     "components": [{"type": "Dog", "SomethingToEat": "Food", "Bound": "Area", "RunSpeed": 2,
                     "ReturnToEatDelay": 30, "RunSFX": "Music/Calm"}]},
  {"name": "Area", "template": "DogArea", "position": [10, 0, 0], "scale": [30, 1, 6]})"));
    if (HasFatalFailure()) return;
    AnimalBound& area = Get<AnimalBound>("Area");
    // The flags are set by hand, so the player need not walk out and in again.
    area.PlayerIsIn = true;
    area.PlayerIsInFirst = false;  // the player has been out and come back
    Frames(2);
    Dog& dog = Get<Dog>("Dog");
    ASSERT_TRUE(dog.Following());
    Frames(20);
    const AudioSource& source = Get<AudioSource>("Dog/TempAudio");
    EXPECT_EQ(source.Clip(), dog.RunSFX);
    // Twenty frames are about 0.67 seconds of sound, while a clip restarted each frame would stay
    // near zero.
    EXPECT_GT(source.Time(), 0.4f) << "not restarted each frame";
    EXPECT_LT(At("Dog").x, 11.5f) << "running to the player";
}

TEST_F(DogTest, FoodTakenAwayMidRunEndsTheRunWhereTheDogStands) {
    Begin(Objects(R"({"name": "Dog", "template": "Dog", "position": [4, 0, 2],
     "components": [{"type": "Dog", "SomethingToEat": "Food", "RunSpeed": 4, "ReturnToEatDelay": 5}]})"));
    if (HasFatalFailure()) return;
    Frames(10);
    // Proves that the run had begun, or the standstill checked below would mean nothing.
    ASSERT_GT(At("Dog").x, 4.0f);
    GetEngine().Destroy(Object("Food"));
    // Gives the run time to notice the loss, so that Travel measures only what comes after.
    Frames(2);
    EXPECT_FLOAT_EQ(Travel(20), 0.0f);
}

TEST_F(DogTest, FoodGoneOnTheWayBackToEatLeavesTheDogFreeToBarkAgain) {
    Begin(Objects(R"({"name": "Dog", "template": "Dog", "position": [4, 0, 2],
     "components": [{"type": "Dog", "SomethingToEat": "Food", "Bound": "Area", "RunSpeed": 4,
                     "ReturnToEatDelay": 0.5, "RunSFX": "Music/Calm"}]},
  {"name": "Area", "template": "DogArea", "position": [10, 0, 0], "scale": [30, 1, 6]})"));
    if (HasFatalFailure()) return;
    Dog& dog = Get<Dog>("Dog");
    ASSERT_TRUE(FramesUntil(120, [&] { return dog.GoingToEat(); })) << "on its way back to the food";
    GetEngine().Destroy(Object("Food"));
    Frames(2);
    // The return has to be over before the dog is moved, as the bark on leaving the area depends
    // on it.
    EXPECT_FALSE(dog.GoingToEat());
    EXPECT_FALSE(Get<AudioSource>("Dog/TempAudio").IsPlaying()) << "no run sound once the run is over";
    Object("Dog").GetTransform().SetPosition({4, 0, 12});  // carried out of its area
    ASSERT_TRUE(FramesUntil(10, [&] { return !dog.InArea(); }));
    EXPECT_TRUE(Get<Animation>("Dog").IsPlaying(dog.barkAnim)) << "the exit is not swallowed";
}

TEST_F(DogTest, AFollowingDogLicksAtThePlayerRunsOnWithItsSoundAndBarksWhenCarriedOut) {
    Begin(Objects(R"({"name": "Dog", "template": "Dog", "position": [12, 0, 0],
     "components": [{"type": "Dog", "SomethingToEat": "Food", "Bound": "Area", "RunSpeed": 2,
                     "ReturnToEatDelay": 1, "RunSFX": "Music/Calm", "LickSFX": "Music/Tense"}]},
  {"name": "Area", "template": "DogArea", "position": [10, 0, 0], "scale": [30, 1, 6]},
  {"name": "Lick", "template": "DogLickingBound", "position": [30, 0, 20]})"));
    if (HasFatalFailure()) return;
    AnimalBound& area = Get<AnimalBound>("Area");
    area.PlayerIsIn = true;
    area.PlayerIsInFirst = false;
    Dog& dog = Get<Dog>("Dog");
    ASSERT_TRUE(FramesUntil(5, [&] { return dog.Following(); }));
    // Running and licking share this one source, so the reference stays good while the clip
    // changes.
    const AudioSource& sound = Get<AudioSource>("Dog/TempAudio");
    Animation& animation = Get<Animation>("Dog");

    // The licking bound is brought to the dog instead of waiting for the dog to reach the player.
    Object("Lick").GetTransform().SetPosition(At("Dog"));
    ASSERT_TRUE(FramesUntil(10, [&] { return dog.PlayerReached(); }));
    EXPECT_TRUE(animation.IsPlaying(dog.lickAnim));
    EXPECT_EQ(sound.Clip(), dog.LickSFX);
    const float licked = At("Dog").x;
    Frames(10);
    EXPECT_FLOAT_EQ(At("Dog").x, licked) << "stands while licking";

    Object("Lick").GetTransform().SetPosition({30, 0, 20});
    ASSERT_TRUE(FramesUntil(10, [&] { return !dog.PlayerReached(); }));
    Frames(2);
    EXPECT_EQ(sound.Clip(), dog.RunSFX) << "the run sound comes back when following resumes";
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_LT(At("Dog").x, licked) << "runs on to the player";

    Object("Dog").GetTransform().SetPosition({12, 0, 12});
    ASSERT_TRUE(FramesUntil(10, [&] { return !dog.InArea(); }));
    EXPECT_FALSE(dog.Following());
    EXPECT_TRUE(animation.IsPlaying(dog.barkAnim));
    const Vec3 toPlayer =
        Horizontal(GetEngine().FindWithTag("Player")->GetTransform().Position() - At("Dog"));
    // A dot product above 0.99 allows about 8 degrees between the dog's facing and the player.
    EXPECT_GT(glm::dot(Object("Dog").GetTransform().Forward(), glm::normalize(toPlayer)), 0.99f)
        << "turned to the player";
    // The delay of 1 second is 30 frames, so 120 leave ample room.
    EXPECT_TRUE(FramesUntil(120, [&] { return dog.GoingToEat(); })) << "back to the food after the delay";
}

}  // namespace
}  // namespace sl
