/*
 * Runs a jukebox inside a started level and checks what it touches: the background music, the
 * player's points and the stored preferences. The fixture writes the level, the clip list and the
 * panel's texts before the engine loads them. Begin then starts the level and fills the component
 * pointers, so it has to come before Open, Try and Playing. The panel is reached either directly
 * through OpenUI or by key presses, and a choice runs from an entry's toggle through Pick to
 * Select, which charges, stores and closes, or refuses.
 */
#include "story/collect/juke_box.h"

#include <gtest/gtest.h>

#include "level/shipped_player_level.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/camera.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "player/input_manager.h"
#include "story/collect/juke_box_ui.h"

namespace sl {
namespace {

// Calm is the clip already playing and Tense the one this box offers. The list holds a single
// Entry, while the tests look for List/Calm, List/Tense and List/Pause, so the entries are made
// and named from the clip list at run time. The toggle finds Pick through the path Canvas/Panel,
// so renaming either object breaks the choice.
constexpr std::string_view kJukeBox = R"(
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [24, 1, 3]},
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Music", "tag": "BgSound", "components": [{"type": "AudioSource", "clip": "Music/Calm", "loop": true}]},
  {"name": "Box", "position": [8, 1, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
     {"type": "JukeBox", "audios": ["Music/Tense"], "openDirection": [0, 0, 1], "openTips": "Tip"}]},
  {"name": "Tip"},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "tag": "JukeBox", "components": [{"type": "RectTransform"},
       {"type": "JukeBoxUI", "audioListTm": "./List", "notice": "./Notice"}], "children": [
      {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}]},
      {"name": "List", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Entry", "components": [{"type": "RectTransform"}], "children": [
          {"name": "Toggle", "components": [{"type": "RectTransform"}, {"type": "Toggle", "onValueChanged": [
             {"target": "Canvas/Panel", "component": "JukeBoxUI", "operation": "Pick", "dynamic": true}]}]},
          {"name": "Text_Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "Buyed", "active": false}]}]},
      {"name": "Notice", "active": false, "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
         {"type": "UIPanelFade"}]}]}]})";

class JukeBoxTest : public test::ShippedPlayerLevel {
protected:
    JukeBoxTest() : ShippedPlayerLevel({}, {"Audio/Music"}) {
        WriteScene("Level_1", test::ShippedPlayerScene(kJukeBox));
        // Pause is neither playing nor offered by the box, so it becomes available only by having
        // been bought before.
        WriteContent("Data/BgClips.txt", "Calm,Tense,Pause\n");
        // One usable line, one without a colon and one whose path names no object: the title must
        // still be set with the other two present.
        WriteContent("Data/UI/English/JukeBox.txt", "Title:Jukebox\nno colon here\nList/Missing:x");
    }
    void Begin(int points) {
        StartAndLand();
        game->SetPoints(points);
        box = Object("Box").GetComponent<JukeBox>();
        ui = Any("Canvas/Panel").GetComponent<JukeBoxUI>();
        music = Object("Music").GetComponent<AudioSource>();
    }
    void Open() {
        box->OpenUI(true);
        ASSERT_TRUE(Any("Canvas/Panel").ActiveSelf());
    }
    /// A click on an entry's toggle: it takes the focus, then changes.
    void Try(const std::string& clip) {
        SceneObject& toggle = Any("Canvas/Panel/List/" + clip + "/Toggle");
        // Selected before the change, so whatever onValueChanged runs finds this toggle already in
        // focus.
        EventSystem::Current()->SetSelected(&toggle);
        toggle.GetComponent<Toggle>()->SetIsOn(true);
    }
    // Finds hidden objects too, which the checks on the closed panel depend on. A wrong path
    // throws, so the test fails instead of going on with a null reference.
    SceneObject& Any(std::string_view path) {
        SceneObject* object = GetEngine().Scenes().ActiveScene()->FindPath(path);
        if (!object) throw std::runtime_error("no such object");
        return *object;
    }
    // Held for one frame and released for one, so that two taps in a row count as two presses and
    // not as one long one.
    void Tap(const char* key) {
        Key(key, true);
        Frames(1);
        Key(key, false);
        Frames(1);
    }
    // Reduces the source's clip to its short name, so Music/Tense compares equal to Tense.
    std::string Playing() { return std::string(JukeBox::ClipName(music->Clip())); }

    JukeBox* box = nullptr;
    JukeBoxUI* ui = nullptr;
    AudioSource* music = nullptr;
};

TEST_F(JukeBoxTest, TheListNamesEveryClipAndOffersOnlyTheBoxsAndThoseBoughtBefore) {
    Begin(0);
    Prefs().SetString("ClipsPlayed", "Pause");
    Open();
    EXPECT_EQ(Any("Canvas/Panel/Title").GetComponent<Text>()->GetText(), "Jukebox");
    for (const char* clip : {"Calm", "Tense", "Pause"}) {
        SCOPED_TRACE(clip);
        SceneObject& entry = Any(std::string("Canvas/Panel/List/") + clip);
        EXPECT_EQ(entry.FindChild("Text_Name")->GetComponent<Text>()->GetText(), clip);
        EXPECT_EQ(entry.FindChild("Buyed")->ActiveSelf(), std::string(clip) == "Pause");
        const Toggle& toggle = *entry.FindChild("Toggle")->GetComponent<Toggle>();
        // Tense is offered by the box and Pause was bought; Calm is neither, so its toggle is on
        // yet cannot be clicked.
        EXPECT_EQ(toggle.Interactable(), std::string(clip) != "Calm");
        EXPECT_EQ(toggle.IsOn(), std::string(clip) == "Calm") << "the clip playing at opening";
    }
    EXPECT_TRUE(InputManager::Instance()->ForbidInput);
    EXPECT_FALSE(controller->Enabled());
}

TEST_F(JukeBoxTest, APaidChoiceCostsFivePointsEachTimeAndAnUnpaidTryIsPutBack) {
    Begin(11);
    // 11 points pay for two rounds, 11 to 6 to 1, and the second round charges again for a clip
    // already bought.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Open();
        Try("Tense");
        EXPECT_EQ(Playing(), "Tense");
        ui->Select();
        EXPECT_EQ(game->Points(), 11 - 5 * (round + 1));
        EXPECT_FALSE(Any("Canvas/Panel").ActiveSelf()) << "the panel closes itself";
        EXPECT_FALSE(InputManager::Instance()->ForbidInput);
        box->OpenUI(false);
        // Back to Calm, so that Tense is a change again in the next round.
        box->Play("Calm");
    }
    // Bought names are appended with repeats kept. CurrPlaying still holds the last paid clip
    // although Calm was played since, because Play does not store its choice.
    EXPECT_EQ(Prefs().GetString("ClipsPlayed"), "Tense,Tense");
    EXPECT_EQ(Prefs().GetString("CurrPlaying"), "Tense");

    Open();
    Try("Tense");
    ui->Select();
    EXPECT_EQ(game->Points(), 1) << "1 point does not buy";
    EXPECT_TRUE(Any("Canvas/Panel/Notice").ActiveSelf()) << "the notice says so";
    ui->Close();
    EXPECT_EQ(Playing(), "Calm") << "closing puts the music back";
}

TEST_F(JukeBoxTest, WithoutTheLevelsMusicNothingIsChargedOrStored) {
    Begin(10);
    Open();
    // Removed with the panel already open and with 10 points in hand, so the refusal cannot be put
    // down to the price. From here on `music` points at a destroyed component and must not be
    // used.
    GetEngine().DestroyImmediate(Object("Music"));
    Try("Tense");
    ui->Select();
    EXPECT_EQ(game->Points(), 10);
    EXPECT_FALSE(Prefs().HasKey("ClipsPlayed"));
    EXPECT_TRUE(Any("Canvas/Panel").ActiveSelf());
}

TEST_F(JukeBoxTest, TheKeyOpensOnlyWithTheTipShownAndClosesAgain) {
    Begin(0);
    // Tip is active in the scene data, so this first tap relies on the level start having hidden
    // it.
    Tap("E");
    EXPECT_FALSE(box->Opened()) << "no tip, no list";
    Any("Tip").SetActive(true);
    Tap("E");
    EXPECT_TRUE(box->Opened());
    EXPECT_TRUE(Any("Canvas/Panel").ActiveSelf());
    Tap("E");
    EXPECT_FALSE(box->Opened());
    EXPECT_FALSE(Any("Canvas/Panel").ActiveSelf());
}

TEST_F(JukeBoxTest, AtTheBoxTheKeyIsTheBoxsAndElsewhereItTurnsTheView) {
    Begin(0);
    auto& orbit = Object("Main Camera").AddComponent<TouchOrbit>();
    Any("Tip").SetActive(true);
    Tap("E");
    EXPECT_TRUE(box->Opened());
    EXPECT_FALSE(orbit.InRotation()) << "one press does not also turn the camera";
    Tap("E");
    EXPECT_FALSE(box->Opened());
    EXPECT_FALSE(orbit.InRotation());
    // With the tip hidden the box leaves the same key alone, and the camera takes it.
    Any("Tip").SetActive(false);
    Tap("E");
    EXPECT_TRUE(orbit.InRotation());
}

}  // namespace
}  // namespace sl
