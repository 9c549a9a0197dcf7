/*
 * Checks the inventory items that change the camera for a while, and the HUD panel that shows
 * them. Each test on the fixture starts one of two scenes written from JSON, puts shared items
 * into the player's Inventory, uses them, lets frames pass at 30 a second, and reads back the
 * item, the inventory, the camera components or the panel. A recording component stands behind the
 * plain items and keeps the order of the calls they make, while the tilt, zoom, freeze and double
 * turn items are judged by what they leave on FollowTarget and TouchOrbit.
 */
#include "perspective/items/camera_items.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "perspective/camera/follow_target.h"
#include "perspective/camera/touch_orbit.h"
#include "perspective/items/inventory.h"
#include "perspective/items/inventory_ui.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/scene/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "player/input_manager.h"
#include "support/game_fixture.h"

namespace sl {

/// Records what its items tell it.
class RecordingPickup final : public Component, public IAutoRespawn {
public:
    // Names are kept in the order of arrival, and the tests compare the whole vector, so an extra,
    // missing or swapped call fails as well.
    std::vector<std::string> calls;
    void onAutoRespawn() override { calls.push_back("respawn"); }
    void onUseStarted() override { calls.push_back("started"); }
    void onUsed() override { calls.push_back("used"); }
    void onDestroy() override { calls.push_back("destroyed"); }
};

namespace {

// An item with no camera effect of its own, so that the timing, inventory and panel rules can be
// tested apart from the tilt and zoom behaviour.
class PlainItem final : public InventoryItem {
public:
    // The active time is in seconds. The tests rely on three cases: 3 ends by itself after 3
    // seconds, 0 runs until Stop, and -1 ends inside Use.
    explicit PlainItem(float activeTime) : InventoryItem(false) { cdTime = activeTime; }
    std::string_view KindName() const override { return "PlainItem"; }
};

// Two slots, then the description panel, as the HUD has them.
constexpr std::string_view kItemsScene = R"({"version": 1, "objects": [
  {"name": "Player", "tag": "Player", "components": [{"type": "Inventory"}, {"type": "RecordingPickup"}]},
  {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "FollowTarget"}, {"type": "TouchOrbit", "RotationDamping": 90}]},
  {"name": "Hud", "tag": "InventoryUIPanel", "children": [
    {"name": "ItemPanel", "children": [
      {"name": "Slot0", "components": [{"type": "Image"}]},
      {"name": "Slot1", "components": [{"type": "Image"}]},
      {"name": "ItemDesc", "active": false, "children": [{"name": "Text"}]}]}]}]})";

// The same panel with working slot buttons and the description's parts.
constexpr std::string_view kSlotsScene = R"({"version": 1, "objects": [
  {"name": "Player", "tag": "Player", "components": [{"type": "Inventory"}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Hud", "tag": "InventoryUIPanel", "children": [
    {"name": "ItemPanel", "children": [
      {"name": "Slot0", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "InventoryItemButton"}]},
      {"name": "Slot1", "components": [{"type": "Image"}, {"type": "Button"}, {"type": "InventoryItemButton"}]},
      {"name": "ItemDesc", "children": [
        {"name": "Text", "components": [{"type": "Text"}]}, {"name": "InputTips_R"}, {"name": "InputTips_M"}]}]}]}]})";

class CameraItemsTest : public test::GameFixture {
protected:
    CameraItemsTest() {
        // kItemsScene names this type in its JSON, so it has to be in the registry before Start
        // loads that scene.
        TypeRegistry::Get().Add<RecordingPickup>("RecordingPickup");
        WriteScene("Items", kItemsScene);
        WriteScene("Slots", kSlotsScene);
    }
    // Runs one frame after the push so that the event has been handled when the caller checks the
    // result. The name must be one that KeyCodeOf knows, because its result is dereferenced
    // directly.
    void Key(InputEvent::Kind kind, const char* name) {
        GetEngine().System<InputSystem>()->Push(InputEvent::Key(kind, *KeyCodeOf(name)));
        Frames(1);
    }
    // Has to run before Item() or any use of the three pointers, which stay null until the scene's
    // objects exist.
    void StartItems() {
        Start("Items");
        inventory = Object("Player").GetComponent<Inventory>();
        pickup = Object("Player").GetComponent<RecordingPickup>();
        follow = Object("Cam").GetComponent<FollowTarget>();
        ASSERT_TRUE(inventory && pickup && follow);
    }
    // Each item reports to the same recorder, so a test that uses several items sees their calls
    // mixed in one list.
    std::shared_ptr<PlainItem> Item(float activeTime) {
        auto item = std::make_shared<PlainItem>(activeTime);
        item->SetAutoRespawn(pickup);
        return item;
    }

    Inventory* inventory = nullptr;
    RecordingPickup* pickup = nullptr;
    FollowTarget* follow = nullptr;
};

TEST_F(CameraItemsTest, ATimedItemReportsProgressAndStopsAtItsEnd) {
    StartItems();
    auto item = Item(3);
    inventory->AddItem(item);
    std::vector<float> progress;
    // Subscribed before Use, because the first value expected below is the 0 reported at the
    // start.
    item->CDCallback.Add([&](float p) { progress.push_back(p); });
    ASSERT_TRUE(item->Use());
    EXPECT_FALSE(item->Use()) << "an item in use does not start again";
    // 80 frames are about 2.67 seconds, just short of the active time of 3. The 20 that follow
    // bring it to 3.33, so the end must fall between the two checks.
    Frames(80);
    EXPECT_TRUE(item->IsUsed());
    Frames(20);
    EXPECT_FALSE(item->IsUsed());
    // An item that ends also leaves the inventory; nothing here removes it by hand.
    EXPECT_EQ(inventory->Count(), 0);
    ASSERT_FALSE(progress.empty());
    // Both ends are compared exactly: the progress has to reach 1 itself, not merely come near it
    // in the last frame before the end.
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 1);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(pickup->calls, (std::vector<std::string>{"started", "used"}));
}

TEST_F(CameraItemsTest, ActiveTimeZeroRunsUntilStoppedAndBelowZeroStopsAtOnce) {
    StartItems();
    auto untimed = Item(0);
    inventory->AddItem(untimed);
    ASSERT_TRUE(untimed->Use());
    // About 6.7 seconds, over twice the active time of the timed items, to show that 0 means no
    // limit and not a very short one.
    Frames(200);
    EXPECT_TRUE(untimed->IsUsed());
    EXPECT_EQ(inventory->Count(), 1);

    // The untimed item has already recorded its "started", which would otherwise stand in front of
    // the calls checked below.
    pickup->calls.clear();
    auto instant = Item(-1);
    // The untimed item is in use, so this add does not stop it. The count is 1 again after Use
    // because the instant item has already gone.
    inventory->AddItem(instant);
    EXPECT_TRUE(instant->Use());
    EXPECT_FALSE(instant->IsUsed());
    EXPECT_EQ(inventory->Count(), 1);
    EXPECT_EQ(pickup->calls, (std::vector<std::string>{"started", "used"}));
}

// Covers the replacement rule of AddItem: an item that is alone and not in use gives way to the
// new one, while a running item, or a group of two or more, stays.
TEST_F(CameraItemsTest, AddingStopsOnlyALoneIdleItem) {
    StartItems();
    auto first = Item(3);
    inventory->AddItem(first);
    auto second = Item(3);
    inventory->AddItem(second);
    EXPECT_EQ(inventory->Count(), 1);
    EXPECT_EQ(inventory->GetItem(0), second);
    // The replaced item is stopped without ever having been used, so the recorder sees "used" with
    // no "started" before it.
    EXPECT_EQ(pickup->calls, (std::vector<std::string>{"used"}));

    // With the second item running, the next add keeps it and gives two items. The add after that
    // finds two, so nothing is alone and the count becomes 3.
    ASSERT_TRUE(second->Use());
    inventory->AddItem(Item(3));
    inventory->AddItem(Item(3));
    EXPECT_EQ(inventory->Count(), 3);
    EXPECT_EQ(inventory->GetItem(0), second);
    // An index on either side of the valid range gives an empty pointer, so a caller can ask for a
    // slot's item without checking the count first.
    EXPECT_FALSE(inventory->GetItem(-1));
    EXPECT_FALSE(inventory->GetItem(inventory->Count()));
}

TEST_F(CameraItemsTest, ThePanelShowsTheItemsThatHaveASlot) {
    StartItems();
    SceneObject& panel = *Object("Hud").FindChild("ItemPanel");
    EXPECT_FALSE(panel.ActiveSelf()) << "hidden with no items";
    auto running = Item(0);
    running->icon = "Tilt";
    inventory->AddItem(running);
    // The item must be running before the next add; alone and idle it would be stopped and
    // replaced, and its icon would never be seen in slot 0.
    ASSERT_TRUE(running->Use());
    inventory->AddItem(Item(0));
    inventory->AddItem(Item(0));  // one more than the slots
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_TRUE(panel.Child(0).ActiveSelf());
    EXPECT_TRUE(panel.Child(1).ActiveSelf());
    // The description is the panel's third child, right after the slots. A third item must not
    // switch it on as though it were one more slot.
    EXPECT_FALSE(panel.FindChild("ItemDesc")->ActiveSelf());
    EXPECT_EQ(panel.Child(0).GetComponent<UiImage>()->Sprite, "Tilt");

    // The running item leaves; the others move up a slot.
    running->Stop();
    // Three items less one leaves two, so both slots stay filled, the second now by the item that
    // had none.
    EXPECT_EQ(inventory->Count(), 2);
    EXPECT_TRUE(panel.Child(1).ActiveSelf());
}

// The description is built as text, time, notice: "Tilt for " with 2.5 and "!" gives "Tilt for
// 2.5!", without trailing zeros. An active time of 0 adds no number at all.
TEST_F(CameraItemsTest, DescriptionsAddTheTimeInShortForm) {
    StartItems();
    auto item = Item(2.5f);
    item->notice = "!";
    item->SetDesc("Tilt for ");
    EXPECT_EQ(item->desc, "Tilt for 2.5!");
    item->cdTime = 0;
    item->SetDesc("Hold");
    EXPECT_EQ(item->desc, "Hold!");
}

// The key is what stands before the first colon and the value ends at the second, so
// "Vertical:up:and more" gives "up". A line without a colon adds no entry. Lines are cut at the
// newline alone, which is why the carriage return stays in the last value.
TEST(InventoryTextsTest, LinesSplitAtTheFirstTwoColons) {
    const auto dict =
        InventoryUI::Parse("AutoRespawn:back soon\nno colon here\nVertical:up:and more\nFixed:still\r\n");
    EXPECT_EQ(dict.size(), 3u);
    EXPECT_EQ(dict.at("AutoRespawn"), "back soon");
    EXPECT_EQ(dict.at("Vertical"), "up");
    EXPECT_EQ(dict.at("Fixed"), "still\r");
}

// With a negative active time the item starts and stops inside Use, so its changes must already be
// undone on return. The values checked are those FollowTarget has when the scene sets nothing: no
// wheel operation, a pitch range of 1 to 1 and a top distance of 0.
TEST_F(CameraItemsTest, AnItemThatStopsAtOnceLeavesTheCameraAsItWas) {
    StartItems();
    auto tilt = std::make_shared<PerspectiveModifierItem>(false);
    tilt->cdTime = -1;
    inventory->AddItem(tilt);
    EXPECT_TRUE(tilt->Use());
    EXPECT_EQ(follow->mouseWheelOperation, MouseWheelOpertion::EMWO_NONE);
    EXPECT_EQ(follow->PitchMinMax, (Vec2{1, 1}));

    auto zoom = std::make_shared<DistanceModifierItem>(false);
    zoom->cdTime = -1;
    inventory->AddItem(zoom);
    EXPECT_TRUE(zoom->Use());
    EXPECT_EQ(follow->maxDistance, 0);
}

TEST_F(CameraItemsTest, TiltAndZoomPutBackWhatTheyChangedEachTime) {
    StartItems();
    // 1.5 lies outside the resting range of 1 to 1, so the check after the end also fails if the
    // old pitch is clamped to that range on the way back.
    follow->SetOffsetPitch(1.5f);
    auto tilt = std::make_shared<PerspectiveModifierItem>(false);
    tilt->cdTime = 3;
    inventory->AddItem(tilt);
    ASSERT_TRUE(tilt->Use());
    EXPECT_EQ(follow->PitchMinMax, (Vec2{0.05f, 5}));
    EXPECT_EQ(follow->mouseWheelOperation, MouseWheelOpertion::EMWO_PITCH_VERTICAL);
    follow->SetOffsetPitch(4);
    Frames(100);
    EXPECT_EQ(follow->PitchMinMax, (Vec2{1, 1}));
    EXPECT_EQ(follow->OffsetPitch(), 1.5f);
    EXPECT_EQ(follow->mouseWheelOperation, MouseWheelOpertion::EMWO_NONE);

    auto zoom = std::make_shared<DistanceModifierItem>(false);
    zoom->cdTime = 0;
    // The same item runs twice from different distances. If it kept the distance saved on its
    // first use, the second round would end at 14 instead of 18. It is added again each round
    // because stopping takes it out of the inventory.
    for (float distance : {14.0f, 18.0f}) {
        follow->distance = distance;
        inventory->AddItem(zoom);
        ASSERT_TRUE(zoom->Use());
        EXPECT_EQ(follow->maxDistance, 30);
        follow->distance = 25;
        zoom->Stop();
        EXPECT_EQ(follow->distance, distance);
        EXPECT_EQ(follow->maxDistance, 0);
        EXPECT_EQ(follow->mouseWheelOperation, MouseWheelOpertion::EMWO_NONE);
    }
}

TEST_F(CameraItemsTest, FreezeAndDoubleTurnHoldOnlyWhileInUse) {
    StartItems();
    auto* orbit = Object("Cam").GetComponent<TouchOrbit>();
    auto freeze = std::make_shared<CameraFixedModifierItem>(false);
    freeze->cdTime = 1;
    inventory->AddItem(freeze);
    ASSERT_TRUE(freeze->Use());
    EXPECT_FALSE(follow->Enabled());
    EXPECT_FALSE(orbit->Enabled());
    // 40 frames are 1.33 seconds, past the active time of 1, so the item has ended by itself and
    // both components must be on again.
    Frames(40);
    EXPECT_TRUE(follow->Enabled());
    EXPECT_TRUE(orbit->Enabled());

    auto doubleTurn = std::make_shared<DoubleRotateModifierItem>(false);
    doubleTurn->cdTime = 1;
    inventory->AddItem(doubleTurn);
    ASSERT_TRUE(doubleTurn->Use());
    EXPECT_TRUE(orbit->doubleRotate);
    Frames(40);
    EXPECT_FALSE(orbit->doubleRotate);
    EXPECT_EQ(inventory->Count(), 0);
}

TEST_F(CameraItemsTest, SlotKeysShowTheDescriptionAndUseTheItemThenTheSlotCoolsDown) {
    Start("Slots");
    auto* inventory = Object("Player").GetComponent<Inventory>();
    SceneObject& panel = *Object("Hud").FindChild("ItemPanel");
    SceneObject& desc = *panel.FindChild("ItemDesc");
    auto item = std::make_shared<PlainItem>(1);
    item->desc = "Tilt";
    item->inputTips = InputTips::IT_mouseBtn_M;
    inventory->AddItem(item);
    ASSERT_TRUE(panel.Child(0).ActiveSelf());
    ASSERT_FALSE(panel.Child(1).ActiveSelf());
    EXPECT_FALSE(desc.ActiveSelf()) << "the slots hide it when they set up";

    // Arrow keys by default, W and S with the switched keys.
    Key(InputEvent::Kind::KeyDown, "Up");
    EXPECT_TRUE(desc.ActiveSelf());
    EXPECT_EQ(desc.FindChild("Text")->GetComponent<Text>()->GetText(), "Tilt");
    EXPECT_TRUE(desc.FindChild("InputTips_M")->ActiveSelf());
    EXPECT_FALSE(desc.FindChild("InputTips_R")->ActiveSelf());
    Key(InputEvent::Kind::KeyUp, "Up");
    EXPECT_FALSE(desc.ActiveSelf());
    // From here the arrow keys must do nothing: "Down" would have used the item before the switch,
    // and the next check shows it still idle.
    InputManager::Instance()->SwitchKeys = true;
    Key(InputEvent::Kind::KeyDown, "Down");
    EXPECT_FALSE(item->IsUsed());
    Key(InputEvent::Kind::KeyUp, "Down");
    Key(InputEvent::Kind::KeyDown, "W");
    EXPECT_TRUE(desc.ActiveSelf());
    Key(InputEvent::Kind::KeyDown, "S");
    EXPECT_TRUE(item->IsUsed());
    EXPECT_FALSE(desc.ActiveSelf()) << "using hides the description";
    EXPECT_FALSE(panel.Child(0).GetComponent<Button>()->Interactable());

    // The icon empties over the active time; the slot goes with the item.
    auto* icon = panel.Child(0).GetComponent<UiImage>();
    // Half of the one second active time, so the fill should be near 0.5; the wide bounds leave
    // room for the frames around the key press.
    Frames(15);
    EXPECT_GT(icon->FillAmount(), 0.3f);
    EXPECT_LT(icon->FillAmount(), 0.7f);
    // Checks before each frame that the slot is still shown while its item runs. The limit of 30
    // frames ends the loop even if the item never stops, and the check after it then fails.
    for (int i = 0; i < 30 && item->IsUsed(); ++i) {
        EXPECT_TRUE(panel.Child(0).ActiveSelf());
        Frames(1);
    }
    EXPECT_FALSE(item->IsUsed());
    EXPECT_FALSE(panel.Child(0).ActiveSelf());
    // The button is given back although its slot is now hidden, so the next item to take the slot
    // can be used.
    EXPECT_TRUE(panel.Child(0).GetComponent<Button>()->Interactable());
}

}  // namespace
}  // namespace sl
