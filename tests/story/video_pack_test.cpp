/*
 * Drives the video collection inside a running level: parts go into the pack, each item says
 * whether it can be played, and the panel at Pack/ItemPanel mirrors the items slot by slot.
 * Playing an item loads the scene of its video number, locks input and puts the level's camera and
 * controller aside until that scene is unloaded. The fixture writes both scenes in its constructor
 * and starts the level in SetUp, because the pack is a component of the running player.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/camera.h"
#include "platform/ui/ui_image.h"
#include "player/input_manager.h"
#include "story/collect/video_item_button.h"
#include "story/collect_fixture.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

// Each call makes a new record, so two calls with equal numbers give equal but distinct parts; the
// removal test depends on that.
FragmentItemRef Part(int video, int part, std::string icon = "Icons/Video") {
    return std::make_shared<FragmentItem>(
        FragmentItem{video, part, std::move(icon), "Desc " + std::to_string(video)});
}

class VideoPackTest : public test::CollectLevel {
protected:
    VideoPackTest() {
        WriteLevel("");
        WriteScene("Video_12", R"({"version": 1, "objects": [{"name": "Film"}]})");
    }
    // The pack is checked here because ASSERT_TRUE returns from its function, which a constructor
    // does not allow.
    void SetUp() override {
        StartAndLand();
        pack = player->GetComponent<VideoPack>();
        ASSERT_TRUE(pack);
    }
    // Filled share of a slot's icon: 0.5 with one part of two, 1 with both.
    float Fill(int slot) {
        return Any("Pack/ItemPanel/Slot" + std::to_string(slot) + "/Icon")
            .GetComponent<UiImage>()
            ->FillAmount();
    }
    bool Locked() { return InputManager::Instance()->ForbidInput; }
};

TEST_F(VideoPackTest, PartsFillTheirSlotAndAVideoIsPlayableWithAtLeastItsCount) {
    // Part -1 completes a video by itself and brings its count to 1; videos with parts 0 and up
    // need two. A third part leaves the count at 2.
    const struct {
        const char* name;
        std::vector<int> parts;
        bool playable;
        int partCount;
    } cases[] = {
        {"one of two", {0}, false, 2},
        {"two of two", {0, 1}, true, 2},
        {"three of two", {0, 1, 2}, true, 2},
        {"a completing part first", {-1}, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's distance from the start of the array is its video number, 0 to 3, so c must
        // stay a reference. A new number appends an item, which is then the last one.
        const int video = int(&c - cases);
        for (int part : c.parts) pack->AddVideoFragment(Part(video, part));
        const VideoItem& item = *pack->GetItem(pack->Count() - 1);
        EXPECT_EQ(item.CanPlay(), c.playable);
        EXPECT_EQ(item.PartCount, c.partCount);
    }
    EXPECT_EQ(pack->Count(), 4);
}

TEST_F(VideoPackTest, SlotsAreShownAsFilledAndNeverOverrunTheDescription) {
    pack->AddVideoFragment(Part(3, 0));
    EXPECT_TRUE(Shown("Pack/ItemPanel"));
    EXPECT_FLOAT_EQ(Fill(0), 0.5f);
    EXPECT_FALSE(Shown("Pack/ItemPanel/Slot1")) << "a spare slot hides";
    SceneObject& desc = Any("Pack/ItemPanel/ItemDesc");
    PointerEvent hover;
    Any("Pack/ItemPanel/Slot0").GetComponent<VideoItemButton>()->OnPointerEnter(hover);
    ASSERT_TRUE(desc.ActiveSelf());
    pack->AddVideoFragment(Part(3, 1, "Icons/Later"));
    EXPECT_FALSE(desc.ActiveSelf()) << "a part taken while hovered hides the description";
    EXPECT_FLOAT_EQ(Fill(0), 1);
    EXPECT_EQ(pack->GetItem(0)->Icon, "Icons/Later") << "a later part replaces the icon";
    EXPECT_EQ(Any("Pack/ItemPanel/Slot0/Icon").GetComponent<UiImage>()->Sprite, "Icons/Later");

    pack->AddVideoFragment(Part(5, 0));
    EXPECT_TRUE(Shown("Pack/ItemPanel/Slot1")) << "the second video's slot comes back";
    // ItemDesc hangs under the same panel as the slots, so filling children without a bound would
    // put the third video's icon into it.
    pack->AddVideoFragment(Part(6, 0));
    EXPECT_EQ(pack->Count(), 3);
    EXPECT_FALSE(desc.ActiveSelf());
    EXPECT_FALSE(desc.GetComponentInChildren<UiImage>(true)) << "a video past the slots takes no icon";
}

TEST_F(VideoPackTest, RemovingAPartAfterACompletingOneLeavesTheCount) {
    FragmentItemRef first = Part(2, 0);
    pack->AddVideoFragment(first);
    pack->AddVideoFragment(Part(2, -1));
    ASSERT_TRUE(pack->GetItem(0)->CanPlay());
    // This is a fresh record with the same numbers as the first, so it matches nothing and the
    // stored part stays.
    pack->RemoveVideoFragment(Part(2, 0));
    EXPECT_TRUE(pack->HasVideoFragment(2, 0)) << "records go by identity";
    pack->RemoveVideoFragment(first);
    EXPECT_FALSE(pack->HasVideoFragment(2, 0));
    EXPECT_EQ(pack->Count(), 1) << "the item stays";
    EXPECT_FALSE(pack->GetItem(0)->CanPlay());
}

TEST_F(VideoPackTest, PlayingLoadsTheVideoSceneOnceAndItsUnloadGivesThePlayerBack) {
    pack->AddVideoFragment(Part(12, -1));
    // Taken before playing, because the camera's object is inactive while the video runs.
    SceneObject& camera = Camera::Main()->Object();
    VideoItem& item = *pack->GetItem(0);
    ASSERT_TRUE(item.Play());
    EXPECT_FALSE(item.Play()) << "a second click while it runs is ignored";
    ASSERT_TRUE(FramesUntil(90, [&] { return GetEngine().Scenes().Find("Video_12") != nullptr; }));
    EXPECT_TRUE(Locked());
    EXPECT_FALSE(camera.ActiveSelf());
    EXPECT_FALSE(controller->Enabled());
    // Time for a second copy of the scene to turn up, had the refused click queued one.
    Frames(40);
    EXPECT_EQ(GetEngine().Scenes().Loaded().size(), 3u)
        << "the level, one video scene and the persistent one";

    GetEngine().Scenes().UnloadScene("Video_12");
    Frames(2);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(camera.ActiveSelf()) << "the remembered camera comes back";
    EXPECT_TRUE(controller->Enabled());
    EXPECT_TRUE(item.Play()) << "and the video can be watched again";
}

TEST_F(VideoPackTest, AMissingVideoSceneUnlocksAndFadesBack) {
    pack->AddVideoFragment(Part(7, -1));
    SceneObject& camera = Camera::Main()->Object();
    // Set up before Play so that both error lines fall inside its scope; its end resets the count,
    // which keeps them from failing the test.
    test::ExpectErrors errors(2);
    ASSERT_TRUE(pack->GetItem(0)->Play());
    // The lock is awaited first; otherwise the next wait would succeed at once, before anything
    // had been locked.
    ASSERT_TRUE(FramesUntil(60, [&] { return Locked(); }));
    ASSERT_TRUE(FramesUntil(10, [&] { return !Locked(); }));
    EXPECT_TRUE(camera.ActiveSelf());
    EXPECT_TRUE(controller->Enabled());
    // 40 frames are about 1.3 seconds, enough for the black to fade away.
    Frames(40);
    EXPECT_LT(Any("Fader/Black").GetComponent<UiImage>()->GetColor().a, 0.05f) << "not left on black";
}

}  // namespace
}  // namespace sl
