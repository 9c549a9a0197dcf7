/*
 * Starts a small scene, swings the camera between a side view and a view along +z, and checks when
 * the cigarette lights the tinder and what that sets off. The tests follow one path: Begin loads
 * the scene and fetches the component pointers, the test changes the scene, Look moves the camera,
 * and Frames lets the components react. Preferences outlive a restart of the scene, so one run can
 * influence the next: the table test clears them between cases, while the cloud test relies on
 * them to bring the cloud back.
 */
#include "mechanisms/view/cigarette.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "support/game_fixture.h"
#include "world/rain_cloud.h"

namespace sl {
namespace {

// Seen along +z the tip covers the tinder, which lies 6 behind it; the camera starts looking from
// the side. The rain cloud builds up in a second of cloud and a second of rain.
constexpr std::string_view kCigaretteScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English", "InLevelRunning": true}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [-20, 0, 3], "rotation": [0, 90, 0],
   "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
  {"name": "Cigarette", "components": [{"type": "Cigarette", "Tinder": "Tinder", "Threshold": 20,
     "RainCloud": "Cloud", "CamDir": [0, 0, 1], "triggersWhenFired": ["Lit"]}],
   "children": [{"name": "Tip", "children": [{"name": "Fire"}, {"name": "Smoke"}]}]},
  {"name": "Tinder", "position": [0, 0, 6], "children": [{"name": "T0", "position": [0.3, 0, 0]},
     {"name": "T1", "position": [-0.3, 0, 0]}, {"name": "T2", "position": [0, 0.3, 0]},
     {"name": "T3", "position": [0, -0.3, 0]}, {"name": "T4", "position": [5, 0, 0]}]},
  {"name": "Cover", "layer": "TransparentFX", "active": false, "position": [-0.15, 0, 3],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.1, 0.1, 0.5]}]},
  {"name": "Lit", "active": false},
  {"name": "Cloud", "position": [0, 4, 6], "components": [{"type": "RainCloud", "cloudGenTime": 1, "rainGenTime": 1}]}]})";

class CigaretteTest : public test::GameFixture {
protected:
    CigaretteTest() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data"})
            UseShipped(file);
        WriteScene("Smoking", kCigaretteScene);
    }

    // Starting the scene again builds new objects, so both pointers are fetched anew here and
    // older copies must not be used afterwards. A failing ASSERT returns from this helper only,
    // not from the calling test.
    void Begin() {
        Start("Smoking");
        cigarette = Object("Cigarette").GetComponent<Cigarette>();
        ASSERT_TRUE(cigarette);
        cloud = cigarette->RainCloud.Get();
        ASSERT_TRUE(cloud);
    }
    void Look(bool along) {
        Transform& view = Camera::Main()->GetTransform();
        // From (-20, 0, 3), turned by 90 degrees, the camera looks along +x, so the tip at z 0 and
        // the tinder at z 6 stand apart on screen. From (0, 0, -20) both fall on the centre.
        view.SetPosition(along ? Vec3(0, 0, -20) : Vec3(-20, 0, 3));
        view.SetEulerAngles(Vec3(0, along ? 0 : 90, 0));
    }
    /// Active or not.
    SceneObject& Named(std::string_view path) {
        // The flag takes in inactive objects such as Lit and Cover, which the scene starts
        // switched off.
        for (SceneObject* object : GetEngine().AllObjects(true)) {
            if (object->Path() == path) return *object;
        }
        throw std::runtime_error("no object " + std::string(path));
    }

    Cigarette* cigarette = nullptr;
    RainCloud* cloud = nullptr;
};

TEST_F(CigaretteTest, LightsTheTinderWhenTheyTouchOnScreenWithAClearView) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        bool fired;
    };
    // Cover starts at (-0.15, 0, 3), half way between the tip at the origin and T1 at (-0.3, 0,
    // 6), so switching it on blocks just that one line of sight.
    const std::vector<Case> cases = {
        {"touching", [] {}, true},
        {"no camera direction", [this] { cigarette->CamDir = Vec3(0); }, false},
        {"no threshold", [this] { cigarette->Threshold = 0; }, false},
        {"apart on screen", [this] { Object("Tinder").GetTransform().SetPosition(Vec3(1, 0, 6)); }, false},
        {"cover before one ray", [this] { Named("Cover").SetActive(true); }, false},
        {"cover only before a fifth child",
         [this] {
             // Half way to T4 instead: T4 lies at (5, 0, 6), so the line from the tip passes (2.5,
             // 0, 3). The tinder lights all the same, so a fifth child does not count for the
             // clear view.
             Named("Cover").SetActive(true);
             Named("Cover").GetTransform().SetPosition(Vec3(2.5f, 0, 3));
         },
         true},
        {"tinder hidden", [this] { Object("Tinder").SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lighting stores the RainCloud key. Left over from an earlier case, it would bring the
        // cloud back at the start and break the check that the cloud waits. On the first pass no
        // scene has been started yet, hence the guard.
        if (HasPrefs()) Prefs().DeleteAll();
        Begin();
        EXPECT_FALSE(Named("Cigarette/Tip/Smoke").ActiveSelf());
        EXPECT_FALSE(Named("Cloud").ActiveSelf()) << "the cloud waits for the fire";
        // The change is made while the camera still looks from the side. After Look(true) the
        // cigarette could light before the case is in place.
        c.setup();
        Look(true);
        Frames(2);
        EXPECT_EQ(cigarette->Fired(), c.fired);
        EXPECT_EQ(Named("Lit").ActiveSelf(), c.fired) << "the trigger array";
        EXPECT_EQ(Named("Cigarette/Tip/Smoke").ActiveSelf(), c.fired);
        EXPECT_FALSE(Named("Cigarette/Tip/Fire").ActiveSelf());
        EXPECT_EQ(Named("Cloud").ActiveSelf(), c.fired);
        EXPECT_EQ(Prefs().HasKey("RainCloud"), c.fired);
    }
}

TEST_F(CigaretteTest, TheViewSteersTheCloudUntilItHasRainedAndTheCloudComesBackAfterAReload) {
    Begin();
    Look(true);
    Frames(2);
    ASSERT_TRUE(cigarette->Fired());
    Frames(10);
    const float built = cloud->CloudTime();
    EXPECT_GT(built, 0.2f) << "building up while looked at";

    Look(false);
    Frames(5);
    EXPECT_LT(cloud->CloudTime(), built) << "fading back while the view is elsewhere";

    Look(true);
    // The bound keeps a cloud that never finishes from hanging the test; the assertion below then
    // reports it.
    for (int i = 0; i < 120 && cloud->Enabled(); ++i) Frames(1);
    ASSERT_FALSE(cloud->Enabled()) << "full rain switches the cloud off";
    const float rained = cloud->RainTime();
    Look(false);
    Frames(10);
    EXPECT_EQ(cloud->RainTime(), rained) << "the camera no longer matters";

    // Only the cloud comes back; the cigarette waits to be lit again and builds it up by itself.
    Begin();
    // Preferences were not cleared, so the cloud returns, but the camera is back at its side view
    // from the scene, where tip and tinder do not touch.
    EXPECT_FALSE(cigarette->Fired());
    EXPECT_TRUE(Named("Cloud").ActiveSelf());
    EXPECT_FALSE(Named("Cigarette/Tip/Smoke").ActiveSelf());
    Frames(10);
    EXPECT_GT(cloud->CloudTime(), 0.2f);
}

}  // namespace
}  // namespace sl
