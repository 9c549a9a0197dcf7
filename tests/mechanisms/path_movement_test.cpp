/*
 * Checks a single path mover in isolation: the order in which it visits its points, the speed it
 * reports, its delays and masks, what disabling and reversing do, and how it locks input and
 * survives a reload. Most tests splice settings into one scene, load it and enable the mover last,
 * then step frames and compare position, target index and finish count. Point coordinates are
 * offsets from where the mover stands. Frames last a thirtieth of a second, so a speed divided by
 * 30 is the travel in one frame.
 */
#include "mechanisms/path/path_movement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/input_manager.h"
#include "player/player_fixture.h"

namespace sl {
namespace {

// One mover, switched off until a test has set it up; "Done" is fired when a one-shot path ends.
std::string MoverScene(const std::string& settings) {
    // The settings are pasted in after a comma, so they must be one or more JSON members with no
    // comma at the end. The mover starts at (5, 1, 0), away from the origin, so a path read as
    // world positions would show: the point (3, 0, 0) has to mean x = 8.
    return R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}, {"type": "TouchOrbit"}]},
  {"name": "Signals", "children": [{"name": "Done", "active": false}]},
  {"name": "Mover", "position": [5, 1, 0], "components": [{"type": "PathMovement", "enabled": false,
     "triggersWhenFinished": ["Signals/Done"], )" +
           settings + "}]}]}";
}

// Load may be called several times in one test. Each call rewrites and restarts the scene, points
// mover at the new component and sets the count back to zero, so references from an earlier load
// must not be used afterwards.
class PathMovementTest : public test::PlayerFixture {
protected:
    static constexpr float kNear = 1e-4f;

    /// Loads a scene with one mover of these settings and enables it, counting its finishes.
    PathMovement& Load(const std::string& settings) {
        WriteScene("Movers", MoverScene(settings));
        Start("Movers");
        mover = Object("Mover").GetComponent<PathMovement>();
        finishes = 0;
        // Set before enabling, because some paths end on their very first frame and that finish
        // has to be counted too.
        mover->DoneAction = [this] { ++finishes; };
        mover->SetEnabled(true);
        return *mover;
    }
    Vec3 At() { return Object("Mover").GetTransform().Position(); }

    PathMovement* mover = nullptr;
    int finishes = 0;
};

// One row of the mode table; the length of indices also decides how many frames the case runs.
struct SequenceCase {
    const char* name;
    const char* settings;
    std::vector<int> indices;  // the target point after each frame
    int finishes;
};

TEST_F(PathMovementTest, EachModeVisitsItsPointsInOrder) {
    // Points within a frame's travel, so every frame arrives somewhere.
    const std::string three = R"("Path": [[0, 0, 0], [1, 0, 0], [2, 0, 0]], "Speed": 60, )";
    // A frame's travel is 60 / 30 = 2 units and the points lie 1 apart, yet the target advances by
    // one point a frame, never two. The mover begins on point 0, so the first frame already aims
    // it at 1. Going back and forth then gives 2, 1, 0, 1, 2, while a one-shot stays at 2. A
    // descending one-shot stands on point 0 with nothing below it, so it finishes without moving.
    const SequenceCase cases[] = {
        {"loop", R"("LoopPath": true)", {1, 2, 0, 1, 2, 0}, 0},
        {"descending loop",
         R"("LoopPath": true, "InitialMovementDirection": "Descending")",
         {2, 1, 0, 2, 1, 0},
         0},
        {"back and forth", R"("LoopPath": false)", {1, 2, 1, 0, 1, 2}, 0},
        {"one shot", R"("OneShot": true)", {1, 2, 2, 2, 2, 2}, 1},
        {"descending one shot ends at once",
         R"("OneShot": true, "InitialMovementDirection": "Descending")",
         {0, 0, 0, 0, 0, 0},
         1},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(three + c.settings);
        EXPECT_EQ(mover->CurrentIndex(), 0);
        EXPECT_NEAR(glm::length(At() - Vec3(5, 1, 0)), 0, kNear) << "it starts on its first point";
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.indices.size(); ++i) {
            Frames(1);
            seen.push_back(mover->CurrentIndex());
        }
        EXPECT_EQ(seen, c.indices);
        EXPECT_EQ(finishes, c.finishes) << "finishing actions run once";
        EXPECT_EQ(Object("Signals").FindChild("Done")->ActiveSelf(), c.finishes > 0);
        // Finishing clears the runtime flag but leaves the component enabled; modes that never
        // finish keep the flag set.
        EXPECT_EQ(mover->ActiveInRuntime(), c.finishes == 0);
    }

    // One point: the object stays on it, every arrival waits again, and it never finishes.
    Load(R"("Path": [[0, 2, 0]], "OneShot": true, "Delays": [0.1])");
    // The 0.1 second delay is about three frames, so twenty frames cover several rounds of
    // arriving and waiting. The point's offset of 2 lifts the object from y = 1 to y = 3.
    Frames(20);
    EXPECT_NEAR(glm::length(At() - Vec3(5, 3, 0)), 0, kNear);
    EXPECT_EQ(finishes, 0);
    EXPECT_TRUE(mover->ActiveInRuntime());
}

TEST_F(PathMovementTest, SpeedIsMeasuredAndZeroWhileHeldOrFinished) {
    Load(R"("Path": [[0, 0, 0], [3, 0, 0]], "OneShot": true, "Speed": 3)");
    Frames(5);
    EXPECT_NEAR(mover->CurrentSpeed().x, 3, 1e-3);
    const Vec3 before = At();

    mover->SetPause(true);
    Frames(3);
    EXPECT_EQ(mover->CurrentSpeed(), Vec3(0)) << "a paused mover reports no speed";
    EXPECT_EQ(At(), before);
    mover->SetPause(false);

    TouchOrbit* orbit = Object("Main Camera").GetComponent<TouchOrbit>();
    // The orbit's events are raised by hand, so no touch input is needed. The hold lasts from the
    // start of the rotation until the direction change is announced, and it is a state of its own,
    // apart from the pause flag.
    orbit->OnRotationStarted.Invoke();
    Frames(3);
    EXPECT_TRUE(mover->Stop());
    EXPECT_EQ(At(), before) << "an orbit step holds it";
    orbit->OnDirChanged.Invoke();
    EXPECT_FALSE(mover->Stop());

    // Two moving frames give the mover a measured speed again. Freezing then keeps that value,
    // whereas pausing resets it to zero.
    Frames(2);
    mover->SetActiveInRuntime(false);
    Frames(3);
    EXPECT_NEAR(mover->CurrentSpeed().x, 3, 1e-3) << "a frozen mover keeps the speed of its last step";
    mover->SetActiveInRuntime(true);

    // The path takes 3 / 0.1 = 30 frames and about seven have been used, so 40 more surely reach
    // the end.
    Frames(40);
    EXPECT_FALSE(mover->ActiveInRuntime());
    EXPECT_EQ(mover->CurrentSpeed(), Vec3(0)) << "it reports no speed from the frame it ends";
    EXPECT_NEAR(At().x, 8, mover->MinDistanceToGoal);
}

TEST_F(PathMovementTest, MaskedAxesEaseOutAndInitialDelay) {
    Load(R"("Path": [[0, 0, 0], [2, 5, 0]], "OneShot": true, "Speed": 6, "CheckAxis": [1, 0, 1])");
    // At 0.2 units a frame the 2 units along x take about ten frames. If y counted towards
    // arrival, the path could not finish, since the mover never climbs to the second point's
    // height.
    Frames(20);
    EXPECT_EQ(finishes, 1) << "arrival is tested on x and z only";
    EXPECT_NEAR(At().x, 7, 0.1);
    EXPECT_FLOAT_EQ(At().y, 1) << "the height of the points is ignored";

    Load(R"("Path": [[0, 0, 0], [2, 0, 0]], "OneShot": true, "Speed": 30, "MovementType": "EaseOut")");
    Frames(2);
    EXPECT_NEAR(At().x, 7, kNear) << "a rate of one a frame covers the way in one frame";

    Load(R"("Path": [[0, 0, 0], [2, 0, 0]], "OneShot": true, "Speed": 30, "InitialDelay": 0.5)");
    // Moved after enabling but before the delay has run out. The origin is taken when the motion
    // begins, so the end is (0, 4, 0) + (2, 0, 0) = (2, 4, 0), not a place measured from (5, 1,
    // 0).
    Object("Mover").GetTransform().SetPosition(Vec3(0, 4, 0));
    // Twelve frames are 0.4 seconds, still inside the delay; the next eight bring it to about
    // 0.67, enough to wait it out and travel 2 units at one unit a frame.
    Frames(12);
    EXPECT_EQ(At(), Vec3(0, 4, 0)) << "it waits half a second of game time";
    Frames(8);
    EXPECT_NEAR(glm::length(At() - Vec3(2, 4, 0)), 0, kNear) << "then takes its origin where it stands";
}

TEST_F(PathMovementTest, DisablingRewindsAndReversingAFinishedPathFinishesAgain) {
    Load(R"("Path": [[0, 0, 0], [4, 0, 0]], "OneShot": true, "Speed": 6)");
    Frames(10);
    mover->SetEnabled(false);
    EXPECT_NEAR(At().x, 5, kNear) << "disabling puts it back on its first point";
    mover->SetEnabled(true);
    // At 0.2 units a frame the 4 units take about 20 frames. A mover that had kept its earlier
    // progress would also get there, which is why the rewind is checked separately above.
    Frames(30);
    EXPECT_EQ(finishes, 1) << "and enabling again replays the path";
    EXPECT_NEAR(At().x, 9, 0.1);

    // The mover stands on its last point and is inactive. The reversal counts as another finish
    // but does not restart it, so it has to be made active by hand before it runs back, and that
    // run ends with a third finish.
    mover->ChangeDirection();
    EXPECT_EQ(finishes, 2) << "reversing a finished one-shot mover finishes it again";
    mover->SetActiveInRuntime(true);
    Frames(30);
    EXPECT_NEAR(At().x, 5, 0.1) << "then it runs back";
    EXPECT_EQ(finishes, 3);

    Load(R"("Path": [[0, 0, 0], [4, 0, 0]], "OneShot": true, "Speed": 30, "DisableWhenFinished": true)");
    Frames(10);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(mover->Enabled());
    EXPECT_NEAR(At().x, 5, kNear) << "disabled at its end, it returns to its first point";
    // Disabling also resets the runtime flag that finishing had cleared, so enabling the mover
    // again can replay the path.
    EXPECT_TRUE(mover->ActiveInRuntime());
}

TEST_F(PathMovementTest, ALockingOneShotHoldsThePlayerToItsEndAndShowsItsEffect) {
    WriteScene("Lock", R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "QuilloController", "enabled": false}]},
  {"name": "Mover", "children": [{"name": "FxMoving", "active": false}], "components": [
     {"type": "PathMovement", "enabled": false, "OneShot": true, "LockPlayer": true,
      "Path": [[0, 0, 0], [1, 0, 0]], "Speed": 3}]}]})");
    Start("Lock");
    GameManager& game = *GameManager::Instance();
    InputManager& input = *Object("Input").GetComponent<InputManager>();
    // No frame runs before the next checks, so input and rotation have to be locked inside the
    // enabling call itself.
    Object("Mover").GetComponent<PathMovement>()->SetEnabled(true);
    EXPECT_TRUE(input.ForbidInput);
    EXPECT_TRUE(input.ForbidRotation);
    // The path is 1 unit at 0.1 a frame, about ten frames: three fall in the middle of the motion,
    // and the further fifteen go well past its end.
    Frames(3);
    EXPECT_TRUE(Object("Mover").FindChild("FxMoving")->ActiveSelf()) << "its effect shows while it moves";
    EXPECT_TRUE(input.ForbidInput) << "held while the path runs";
    Frames(15);
    EXPECT_FALSE(Object("Mover").GetComponent<PathMovement>()->ActiveInRuntime());
    EXPECT_FALSE(input.ForbidInput) << "given back at its end";
    EXPECT_FALSE(input.ForbidRotation);
    EXPECT_TRUE(game.CanMove);
}

TEST_F(PathMovementTest, ASavedOneShotRunsToItsEndAgainAfterAReload) {
    UseShipped("Scenes/LoadingScreen.json");
    WriteScene("Level_1", R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -5], "components": [{"type": "Camera"}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "BoxCollider", "size": [1, 2, 1]},
     {"type": "QuilloController", "enabled": false}, {"type": "CharacterBehavior"}]},
  {"name": "Models", "tag": "Models"},
  {"name": "Points", "children": [{"name": "A", "components": [{"type": "CheckPoint"}]}]},
  {"name": "Signals", "children": [{"name": "Done", "active": false}]},
  {"name": "Lift", "position": [0, -10, 0], "components": [{"type": "PathMovement", "enabled": false,
     "OneShot": true, "Path": [[0, 0, 0], [0, 3, 0]], "triggersWhenFinished": ["Signals/Done"]}]}]})");
    Start("Level_1");
    Frames(2);
    // Saved straight after enabling, before any frame has moved the lift, so the stored entry
    // marks a path that was started, not one that was completed.
    Object("Lift").GetComponent<PathMovement>()->SetEnabled(true);
    LevelManager::Instance()->SaveAllLevelPrefs();
    EXPECT_EQ(Prefs().GetString("PathMovementList"), "0,");

    Start("Level_1");
    Frames(3);
    // The scene declares this mover disabled at y = -10, so reaching -10 + 3 = -7 after a reload
    // can only come from the saved entry.
    EXPECT_NEAR(Object("Lift").GetTransform().Position().y, -7, 0.1) << "it catches up at once";
    EXPECT_TRUE(Object("Signals").FindChild("Done")->ActiveSelf()) << "and finishes again";
}

}  // namespace
}  // namespace sl
