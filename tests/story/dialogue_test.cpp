/*
 * Runs whole dialogues in a started level and checks what they leave visible: lines, player lock,
 * sounds and finish triggers. The constructor writes a file for each dialogue in the scene, and a
 * test replaces or removes those it cares about before Begin loads the level. Enabling a trigger
 * starts its dialogue, at once or when its conditions are met, and the static sCurrDialogue then
 * names the running one, or is empty when none runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/transform.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/event_system.h"
#include "player/input_manager.h"
#include "story/dialogue/dialogue_file.h"
#include "story/dialogue_fixture.h"
#include "support/expect_errors.h"

namespace sl {
namespace {

// Done and Started begin inactive, so finding one shows that a trigger list fired. The dialogues
// share one panel. Tree's scene texts differ from its file, which shows which of the two won, and
// Song's finish volume of 0.6 differs from the music's 0.8, which shows whether the hand-back took
// place.
constexpr std::string_view kDialogues = R"(
  {"name": "Done", "active": false},
  {"name": "Started", "active": false},
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Talk", "components": [{"type": "Dialogues_NoWindow"},
     {"type": "DialogueTrigger", "delay": 0, "lockPlayer": true, "dialoguePanel": "GUI/Panel",
      "triggersWhenFinished": ["Done"]}]},
  {"name": "Other", "components": [{"type": "Dialogues_NoWindow"},
     {"type": "DialogueTrigger", "delay": 0, "dialoguePanel": "GUI/Panel"}]},
  {"name": "Tree", "components": [
     {"type": "Dialogues", "TabList": ["Start"], "Set": [{"FirstWindow": 0, "Windows": [
        {"ID": 0, "Text": "From the scene", "Trigger": true, "TriggerText": "Anna", "Connections": [1]},
        {"ID": 1, "Text": "Second", "Trigger": true, "TriggerText": "Ben"}]}]},
     {"type": "DialogueTrigger", "npc": "Tree", "delay": 0, "dialoguePanel": "GUI/Panel"}]},
  {"name": "Look", "components": [{"type": "Dialogues_NoWindow"},
     {"type": "DialogueTrigger", "delay": 0, "dialoguePanel": "GUI/Panel", "cameraDir": [1, 0, 0]}]},
  {"name": "Music", "tag": "BgSound", "components": [{"type": "AudioSource", "clip": "Sfx/Run", "loop": true,
     "volume": 0.8}]},
  {"name": "Song", "components": [{"type": "Dialogues_NoWindow"},
     {"type": "DialogueTrigger", "delay": 0, "dialoguePanel": "GUI/Panel", "bgSound": "Song/Voice",
      "BgSoundVolumeWhenFinished": 0.6, "triggersWhenStart": ["Started"]}],
   "children": [{"name": "Voice", "components": [{"type": "AudioSource", "clip": "Sfx/Climb", "loop": true,
     "volume": 0.5, "playOnAwake": false}]}]})";

class DialogueTest : public test::DialogueLevel {
protected:
    DialogueTest() {
        WriteLevel(kDialogues);
        WriteDialogue("Talk", "Anna:Hello");
        WriteDialogue("Other", "Ben:Me now");
        WriteDialogue("Tree", "Anna:Translated\nBen:Bye");
        WriteDialogue("Look", "Anna:Over there\nBen:Yes\nAnna:Go");
        WriteDialogue("Song", "Anna:La la");
    }
    // Undoes the constructor's WriteDialogue, so it spells out the same English folder for
    // Level_3.
    void RemoveDialogue(const std::string& object) {
        std::filesystem::remove(content.Path() / ("Data/English/Dialogues/Level_3/" + object + ".txt"));
    }

    // talk stays null until this has run, because the object it points to exists only once the
    // level is loaded.
    void Begin() {
        StartAndLand("Level_3");
        talk = &Dialogue("Talk");
    }
    // A failed ASSERT leaves only this helper; the calling test carries on.
    void StartTalk() {
        talk->SetEnabled(true);
        ASSERT_TRUE(FramesUntil(10, [&] { return PanelShown(); })) << "the first line shows";
    }
    // Find passes over objects that are switched off, so finding Done means that it is active.
    bool Done() { return Find("Done") != nullptr; }

    DialogueTrigger* talk = nullptr;
};

// One run through four lines: a plain one, one marked #32 that waits for Space, one marked _1 that
// moves on by itself, and a plain last one whose continue ends the dialogue.
TEST_F(DialogueTest, AListDialogueRunsByContinueKeysAndTimerThenFinishesOnceAndFreesThePlayer) {
    WriteDialogue("Talk", "Anna:Hello\nBen#32:Press space\nAnna_1:Soon on\nBen:Last");
    Begin();
    StartTalk();
    EXPECT_EQ(DialogueTrigger::sCurrDialogue().Get(), talk);
    EXPECT_TRUE(controller->IsLocked);
    EXPECT_EQ(Shown("Name"), "Anna");
    EXPECT_EQ(Shown("Word"), "Hello");
    EXPECT_EQ(Shown("Continue"), "");

    Tap("Return");
    EXPECT_EQ(Shown("Name"), "Ben");
    EXPECT_EQ(Shown("Continue"), "[ Space ]");
    Tap("Return");
    EXPECT_EQ(Shown("Name"), "Ben") << "a keyed line waits for its own key";
    Tap("Space");
    // The lock goes at the line's own key and not at the end: two more lines follow while the
    // player is already free.
    EXPECT_FALSE(controller->IsLocked) << "the special key frees the player";
    EXPECT_EQ(Shown("Word"), "Soon on");
    Tap("Return");
    EXPECT_EQ(Shown("Word"), "Soon on") << "a timed line ignores continue";
    // No key is pressed while waiting, so only the line's own timer can bring up the next one.
    ASSERT_TRUE(FramesUntil(40, [&] { return Shown("Word") == "Last"; }));
    EXPECT_FALSE(Done());

    Tap("Return");
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(DialogueTrigger::sCurrDialogue());
    EXPECT_FALSE(talk->Enabled());
    EXPECT_TRUE(Done());
    EXPECT_FALSE(controller->IsLocked);
}

// Two things can still be pending when a dialogue ends: the timer of a timed line (_1) and a line
// held back by a delay (2&). The first is ended by a skip, the second by the player's death.
TEST_F(DialogueTest, FinishAndDeathCancelTheDialoguesPendingTimerAndLine) {
    WriteDialogue("Talk", "Anna_1:Timed\nBen:Next");
    WriteDialogue("Other", "2&Anna:Later");
    Begin();
    StartTalk();
    talk->SkipDialogue();
    ASSERT_TRUE(Done());
    // Switched off again so that a second finish would show by switching it back on.
    Object("Done").SetActive(false);
    // Longer than the 40 frames within which the list test above expects the same kind of timed
    // line to move on.
    Frames(45);
    EXPECT_FALSE(Done()) << "the timer does not finish a second time";
    EXPECT_FALSE(PanelShown());

    DialogueTrigger& other = Dialogue("Other");
    other.SetEnabled(true);
    // By now Other is the current dialogue but its delayed line is not up yet, so the death falls
    // within the delay.
    Frames(5);
    ASSERT_EQ(DialogueTrigger::sCurrDialogue().Get(), &other);
    // Raises the level's event directly; the character itself is not killed.
    level->OnPlayerDie.Invoke();
    EXPECT_FALSE(DialogueTrigger::sCurrDialogue());
    EXPECT_FALSE(other.Enabled());
    Frames(75);
    EXPECT_FALSE(PanelShown()) << "the delayed line does not reopen the panel";
}

TEST_F(DialogueTest, AMissingFileIsLoggedAndTheDialogueStillEnds) {
    RemoveDialogue("Talk");
    RemoveDialogue("Tree");
    // One error for each removed file. It is declared before Begin, so its scope covers the load
    // as well as both starts.
    test::ExpectErrors errors(2);
    Begin();
    talk->SetEnabled(true);
    ASSERT_TRUE(FramesUntil(10, [&] { return Done(); })) << "a list without lines ends at once";
    EXPECT_FALSE(DialogueTrigger::sCurrDialogue());
    EXPECT_FALSE(controller->IsLocked);

    Dialogue("Tree").SetEnabled(true);
    ASSERT_TRUE(FramesUntil(10, [&] { return PanelShown(); })) << "a tree keeps its scene texts";
    EXPECT_EQ(Shown("Name"), "Anna");
    EXPECT_EQ(Shown("Word"), "From the scene");
}

// The file's lines go to the windows in order: the first replaces "From the scene" in window 0,
// the second replaces "Second" in window 1.
TEST_F(DialogueTest, ATreeFileTranslatesTheTreeWhichThenRunsToItsLastWindow) {
    Begin();
    DialogueTrigger& tree = Dialogue("Tree");
    tree.SetEnabled(true);
    ASSERT_TRUE(FramesUntil(10, [&] { return PanelShown(); }));
    EXPECT_EQ(Shown("Word"), "Translated");
    tree.ClickToContinue();
    Frames(2);
    EXPECT_EQ(Shown("Name"), "Ben");
    EXPECT_EQ(Shown("Word"), "Bye");
    // Window 1 has no connections, so this click ends the dialogue. The checks follow without a
    // frame in between, as the finish happens inside the call.
    tree.ClickToContinue();
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(DialogueTrigger::sCurrDialogue());
}

// The UnSkipable entry in Talk's file is what refuses the skip here, so Talk is still current when
// Other starts.
TEST_F(DialogueTest, AnUnskippableListHidesSkipAndASecondDialogueFinishesTheFirst) {
    WriteDialogue("Talk", "Anna:Hello\nUnSkipable");
    WriteDialogue("Other", "Ben:Me now");
    Begin();
    StartTalk();
    EXPECT_FALSE(Find("GUI/Panel/Skip"));
    talk->SkipDialogue();
    EXPECT_EQ(DialogueTrigger::sCurrDialogue().Get(), talk);

    // Enabling Other finishes Talk within this very call: the finish trigger and the lock are
    // checked before another frame runs.
    Dialogue("Other").SetEnabled(true);
    EXPECT_TRUE(Done()) << "the first one's finish triggers fire";
    EXPECT_FALSE(controller->IsLocked);
    // Waits for the speaker, since a visible panel alone would not tell whose line is on it.
    ASSERT_TRUE(FramesUntil(10, [&] { return Shown("Name") == "Ben"; }));
    EXPECT_EQ(DialogueTrigger::sCurrDialogue().Get(), &Dialogue("Other"));
    ASSERT_TRUE(Find("GUI/Panel/Skip")) << "the second one may be skipped";
}

// Look has a cameraDir of +x, so enabling it only arms it, and it starts on the frame in which the
// camera faces that way.
TEST_F(DialogueTest, ACameraDirectionDialogueStartsOnceWhenTheCameraLooksThatWayAndDeathReArmsIt) {
    Begin();
    DialogueTrigger& look = Dialogue("Look");
    Transform& camera = Object("Main Camera").GetTransform();
    look.SetEnabled(true);
    Frames(5);
    EXPECT_FALSE(DialogueTrigger::sCurrDialogue()) << "the camera looks ahead";
    // A yaw of 90 degrees turns the view from +z to +x.
    camera.SetEulerAngles(Vec3(0, 90, 0));
    Frames(1);
    EXPECT_EQ(DialogueTrigger::sCurrDialogue().Get(), &look);
    ASSERT_TRUE(FramesUntil(10, [&] { return Shown("Word") == "Over there"; }));
    // Moves on to the second line, so that the restart below can be seen to begin at the first one
    // again.
    look.ClickToContinue();
    ASSERT_TRUE(FramesUntil(5, [&] { return Shown("Word") == "Yes"; }));

    level->OnPlayerDie.Invoke();
    EXPECT_FALSE(look.Enabled());
    EXPECT_FALSE(PanelShown());
    // The camera still faces +x, so one frame is enough for the start.
    look.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(DialogueTrigger::sCurrDialogue().Get(), &look) << "re-armed, it starts again";
    ASSERT_TRUE(FramesUntil(10, [&] { return PanelShown() && Shown("Word") == "Over there"; }))
        << "from its first line";
}

// At the start the music falls from 0.8 to 0 while the voice plays at its own 0.5. At the finish
// the voice falls to 0 and is disabled, and the music comes back at Song's 0.6, not at its old
// 0.8.
TEST_F(DialogueTest, ADialoguesOwnSoundTakesOverFromTheLevelMusicAndHandsItBackAtTheEnd) {
    Begin();
    AudioSource& music = *Object("Music").GetComponent<AudioSource>();
    AudioSource& voice = *Find("Song/Voice")->GetComponent<AudioSource>();
    DialogueTrigger& song = Dialogue("Song");
    song.SetEnabled(true);
    ASSERT_TRUE(FramesUntil(10, [&] { return PanelShown(); }));
    EXPECT_TRUE(voice.IsPlaying());
    // Both one-second fades run on the dialogue's one clock, so each ends after half a second.
    Frames(20);
    EXPECT_FLOAT_EQ(music.Volume(), 0);
    EXPECT_FLOAT_EQ(voice.Volume(), 0.5f);

    song.Finish();
    // The hand-back is a fade too, so it needs frames after Finish has returned.
    Frames(20);
    EXPECT_FLOAT_EQ(voice.Volume(), 0);
    EXPECT_FALSE(voice.Enabled());
    EXPECT_FLOAT_EQ(music.Volume(), 0.6f);
    // The volume is stored as well; the default of 0 makes a missing key fail the check.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("CurrBgMusicVolume", 0), 0.6f);
}

// With the button focused, Return could reach the dialogue twice, as a key and as a press of the
// button. Three lines make that visible: a double step would show "Three" after the first tap.
TEST_F(DialogueTest, OneReturnContinuesOneLineAlsoWhenAClickLeftTheFocusOnTheContinueButton) {
    WriteDialogue("Talk", "Anna:One\nBen:Two\nAnna:Three");
    Begin();
    StartTalk();
    EventSystem* events = EventSystem::Current();
    ASSERT_TRUE(events);
    events->SetSelected(Find("GUI/Panel/Button"));  // where a click leaves the focus
    Frames(1);
    Tap("Return");
    EXPECT_EQ(Shown("Word"), "Two");
    Tap("Return");
    EXPECT_EQ(Shown("Word"), "Three");
}

TEST_F(DialogueTest, OnTouchControlsEachControlStandsForItsOwnButtonsKey) {
    WriteDialogue("Talk", "Anna:Plain\nBen#276:Turn left\nAnna#275:Turn right\nBen#32:Jump\nAnna:End");
    Begin();
    // Set after Begin, which brings the InputManager into being, and before the first line shows.
    InputManager::Instance()->SetIsMobile(true);
    StartTalk();
    // A control as a key name, or "Pad " and a pad button.
    auto tap = [&](std::string_view control) {
        // Goes through press, then release, with a frame for each, as Tap does for keys.
        for (const bool down : {true, false}) {
            if (control.starts_with("Pad ")) {
                // Drops the four characters of "Pad ", so "Pad LeftShoulder" is sent as the button
                // "LeftShoulder".
                GetEngine().System<InputSystem>()->Push(
                    InputEvent::Button(down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp,
                                       std::string(control.substr(4))));
            } else {
                Key(control, down);
            }
            Frames(1);
        }
    };
    // Each row: a control that is not the line's, then the one that is.
    const struct {
        const char* wrong;
        const char* right;
        const char* next;
    } rows[] = {{"Space", "Pad A", "Turn left"},
                {"Space", "Pad LeftShoulder", "Turn right"},
                {"Q", "E", "Jump"},
                {"Pad RightShoulder", "Pad A", "End"}};
    // The rows depend on their order, since each right control brings up the line that the next
    // row tries. The first row meets the plain line, the second #276, the third #275 and the
    // fourth #32.
    for (const auto& row : rows) {
        const std::string shown = Shown("Word");
        tap(row.wrong);
        EXPECT_EQ(Shown("Word"), shown) << row.wrong << " is not this line's control";
        tap(row.right);
        EXPECT_EQ(Shown("Word"), row.next) << row.right;
    }
}

// A line without a speaker ends the dialogue, and here it is the first one, so the finish comes
// while the dialogue is still starting. What a start would otherwise do afterwards, firing its
// triggers and swapping the sounds, must then not happen.
TEST_F(DialogueTest, ADialogueEndingAtItsFirstLineLeavesStartTriggersAndMusicAlone) {
    WriteDialogue("Song", ":Nobody speaks");
    Begin();
    AudioSource& music = *Object("Music").GetComponent<AudioSource>();
    AudioSource& voice = *Find("Song/Voice")->GetComponent<AudioSource>();
    Dialogue("Song").SetEnabled(true);
    Frames(30);
    EXPECT_FALSE(DialogueTrigger::sCurrDialogue());
    EXPECT_FALSE(Find("Started")) << "no start trigger after the finish";
    // The music began at 0.8, so 0.6 shows that the finish set its volume; a later start fade
    // would have taken it to 0.
    EXPECT_FLOAT_EQ(music.Volume(), 0.6f) << "the finish's hand-back holds, no fade out follows";
    EXPECT_FALSE(voice.IsPlaying());
}

// Both trees have a window but no way into it: NoFirst's set names no FirstWindow, and NoStart's
// only tab is "Later", where the working tree has "Start". Both lock the player, so a dialogue
// that hung would leave the lock on.
TEST_F(DialogueTest, ATreeWithNothingToShowFinishesAndFreesThePlayer) {
    // Begins with a comma because it is joined to the end of kDialogues.
    constexpr std::string_view kTrees = R"(,
  {"name": "NoFirst", "components": [
     {"type": "Dialogues", "TabList": ["Start"], "Set": [{"Windows": [{"ID": 0, "Text": "Hidden"}]}]},
     {"type": "DialogueTrigger", "npc": "NoFirst", "delay": 0, "lockPlayer": true,
      "dialoguePanel": "GUI/Panel", "triggersWhenFinished": ["Done"]}]},
  {"name": "NoStart", "components": [
     {"type": "Dialogues", "TabList": ["Later"], "Set": [{"FirstWindow": 0, "Windows": [{"ID": 0, "Text": "Hidden"}]}]},
     {"type": "DialogueTrigger", "npc": "NoStart", "delay": 0, "lockPlayer": true,
      "dialoguePanel": "GUI/Panel", "triggersWhenFinished": ["Done"]}]})";
    WriteLevel(std::string(kDialogues) + std::string(kTrees));
    // Both trees get a file, so a missing one cannot be the reason they end.
    WriteDialogue("NoFirst", "Anna:Hidden");
    WriteDialogue("NoStart", "Anna:Hidden");
    Begin();
    for (const char* name : {"NoFirst", "NoStart"}) {
        Dialogue(name).SetEnabled(true);
        EXPECT_TRUE(FramesUntil(10, [&] { return Done(); })) << name;
        EXPECT_FALSE(DialogueTrigger::sCurrDialogue()) << name;
        EXPECT_FALSE(controller->IsLocked) << name;
        EXPECT_FALSE(PanelShown()) << name;
        // Both trees switch on the same Done, so it is reset before the next one runs.
        Object("Done").SetActive(false);
    }
}

// A start waits for the trigger's delay. Disabling and enabling during that wait begins a second
// start, and the first must not come through after the dialogue has finished.
TEST_F(DialogueTest, EnablingADialogueAgainWhileItStartsLeavesNoSecondStartBehind) {
    Begin();
    // Long enough that the first start is still waiting five frames later.
    talk->delay = 1;
    talk->SetEnabled(true);
    Frames(5);
    talk->SetEnabled(false);
    talk->SetEnabled(true);
    talk->Finish();
    ASSERT_TRUE(Done());
    // Cleared so that a leftover start that ran on to a finish would show.
    Object("Done").SetActive(false);
    Frames(75);
    EXPECT_FALSE(PanelShown()) << "the first start does not reopen the panel";
    EXPECT_FALSE(DialogueTrigger::sCurrDialogue());
    EXPECT_FALSE(Done());
}

// The flag chooses between the current level's folder (true) and the hub's (false). The suffix
// goes on the level's folder alone, and IsBanhao takes effect without loading the level again.
TEST_F(DialogueTest, AHubDialogueInALevelReadsTheHubsFolderAndTheApprovalEditionAddsItsSuffix) {
    Begin();
    EXPECT_EQ(DialogueFile::FolderName(true), "Level_3");
    EXPECT_EQ(DialogueFile::FolderName(false), "Office");
    game->IsBanhao = true;
    EXPECT_EQ(DialogueFile::FolderName(true), "Level_3_Banhao");
    EXPECT_EQ(DialogueFile::FolderName(false), "Office");
}

}  // namespace
}  // namespace sl
