/*
 * Display turns the current line of the line source into a hosted routine, display, which waits
 * out the line's delay and then fills the panel. The line's trigger field supplies the speaker,
 * delay, duration and continue key. A line with a duration advances itself through StartTimer and
 * Progress; any other line waits for input, with a blinking hint when a click is needed. After the
 * last line is shown, nextEnd makes the following Display call finish the dialogue. Panel parts
 * are looked up on first use and kept in members for later lines.
 */
#include <string>

#include "core/qv_fade.h"
#include "platform/input/key_codes.h"
#include "platform/math/number_text.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "player/input_manager.h"
#include "story/dialogue/dialogues.h"
#include "story/dialogue/dialogues_no_window.h"
#include "story/dialogue/speaker_marks.h"
#include "story/dialogue_trigger.h"
#include "ui/gui_manager.h"

namespace sl {

namespace {
constexpr std::string_view kFrames = "Frames";
constexpr std::string_view kWords = "Words";
constexpr float kHintBlinkSeconds = 1;
constexpr int kRightKey = 275;
constexpr int kLeftKey = 276;

/// Deactivates every child of the panel's group and gives the one at `id`; none when the
/// group is missing, empty or `id` is out of range.
SceneObject* ChooseChild(SceneObject& panel, std::string_view group, int id) {
    SceneObject* holder = panel.FindChild(group);
    if (!holder || holder->ChildCount() == 0) return nullptr;
    // The chosen child is switched off here too; SetPanelActive turns it on together with the
    // panel.
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) holder->Child(i).SetActive(false);
    if (id < 0 || std::size_t(id) >= holder->ChildCount()) return nullptr;
    return &holder->Child(std::size_t(id));
}

template <class T>
T* ComponentUnder(SceneObject& group, std::string_view child) {
    SceneObject* found = group.FindChild(child);
    return found ? found->GetComponent<T>() : nullptr;
}

// An empty reference is skipped, so a panel that lacks one of the texts still shows the others.
void SetText(const Ref<Text>& text, std::string value) {
    if (Text* shown = text.Get()) shown->SetText(std::move(value));
}
}  // namespace

std::string DialogueTrigger::KeyHint(int keyCode) {
    if (keyCode == kLeftKey) return "[ <- ]";
    if (keyCode == kRightKey) return "[ -> ]";
    const std::string_view name = KeyNameOf(keyCode);
    // A key without a name shows its number: an unnamed 350 gives "[ 350 ]".
    return "[ " + (name.empty() ? FormatInt(keyCode) : std::string(name)) + " ]";
}

void DialogueTrigger::Display(bool needClickToContinue) {
    Dialogues* tree = npc.Get();
    Dialogues_NoWindow* list = _dialogueNoWindow.Get();
    if ((!tree && !list) || (tree && !tree->CurrentWindow()) || OtherIsCurrent()) return;
    // Set by display once the last line is up, so this call ends the dialogue instead of showing
    // that line again.
    if (nextEnd) {
        Finish();
        return;
    }
    _delay = 0;
    _duration = 0;
    std::string field;
    if (tree) {
        if (tree->HasTrigger()) field = tree->GetTrigger();
    } else if (list->HasTrigger()) {
        field = list->GetTrigger();
    }
    const SpeakerMarks marks = SpeakerMarks::Parse(field);
    _delay = marks.delay;
    _duration = marks.duration;
    // The speaker comes from the trigger field, not from the text; a line whose marks give no name
    // ends the dialogue.
    if (marks.name.empty()) {
        Finish();
        return;
    }
    // A line shown anew (a timeline point, a second start) replaces one still waiting its delay.
    if (lineRoutine_) StopRoutine(lineRoutine_);
    lineRoutine_ = StartHosted(display(marks.name, marks.continueKey, needClickToContinue));
}

// The speaker is taken by value because the routine outlives the marks in Display. The delay and
// duration are read from the members that Display has just set.
Routine DialogueTrigger::display(std::string speaker, int keyId, bool needClick) {
    // The previous line disappears while a delayed one waits; without a delay the panel stays up
    // between lines.
    if (_delay > 0) HideDialogue();
    co_await Seconds(_delay);
    // Nothing below waits, so no pending line is left for a later Display to stop.
    lineRoutine_ = {};
    // Another dialogue may have become current during the delay; the shared panel is then left to
    // it.
    if (OtherIsCurrent()) co_return;
    ShowPanel();
    SetText(_nameText, speaker);
    if (Dialogues* tree = npc.Get()) {
        SetText(_dialogueText, tree->GetCurrentDialogue());
    } else if (Dialogues_NoWindow* list = _dialogueNoWindow.Get()) {
        SetText(_dialogueText, list->GetCurrentDialogue());
    }
    SetText(_rightText, "");
    if (UiImage* mark = _enterImg.Get()) mark->SetEnabled(false);

    if (_duration > 0) {
        timerRoutine_ = StartHosted(StartTimer());
    } else {
        // Reset for each untimed line, so a key asked for by an earlier line doesn't carry over.
        _continueKey = 0;
        std::string hint;
        if (needClick) {
            if (keyId == SpeakerMarks::kNoKey) {
                if (UiImage* mark = _enterImg.Get()) mark->SetEnabled(true);
            } else {
                _continueKey = keyId;
                hint = KeyHint(keyId);
            }
            const InputManager* input = InputManager::Instance();
            // A keyed line on touch controls waits for the on-screen button mapped to its key.
            if (Button* button = continueBtn.Get(); button && input && input->IsMobile())
                button->SetInteractable(keyId == SpeakerMarks::kNoKey);
        }
        SetText(_rightText, hint);
        // Must follow the hint text and the mark, since it blinks whichever of them is showing.
        FadeContinue();
    }
    const Dialogues* tree = npc.Get();
    const Dialogues_NoWindow* list = _dialogueNoWindow.Get();
    if ((tree && tree->End()) || (!tree && list && list->End())) nextEnd = true;
}

Routine DialogueTrigger::StartTimer() {
    co_await Seconds(_duration);
    // Cleared before Progress, which can end the dialogue or lead to another timed line: the
    // handle must not still name this running routine then.
    timerRoutine_ = {};
    if (OtherIsCurrent()) co_return;
    _duration = 0;
    Progress(true);
}

void DialogueTrigger::ShowPanel() {
    if (!dialoguePanel) {
        if (GUIManager* gui = GUIManager::Instance()) dialoguePanel = gui->DialoguePanel;
    }
    SceneObject* panel = dialoguePanel.Get();
    if (!panel) return;
    ChooseFrameAndWords();
    if (!skipBtn) skipBtn = ComponentUnder<Button>(*panel, "Skip");
    if (Button* skip = skipBtn.Get()) {
        // BindSkipButton makes the button interactable, so later lines find it already so and
        // don't bind it again.
        if (skipable && !skip->Interactable()) {
            BindSkipButton(*skip);
        } else if (!skipable) {
            skip->Object().SetActive(false);
        }
    }
    // Comes after the choice of frame and words, which switches their groups' children off.
    SetPanelActive(true);
}

// Needs a live dialoguePanel, which ShowPanel checks first. Frame and words are each chosen once;
// a choice that found nothing is tried again at the next line.
void DialogueTrigger::ChooseFrameAndWords() {
    SceneObject& panel = *dialoguePanel.Get();
    if (!_dialogueFrame) _dialogueFrame = ChooseChild(panel, kFrames, dialogueFrameId);
    if (_dialogueWord) return;
    SceneObject* words = ChooseChild(panel, kWords, dialogueWordId);
    _dialogueWord = words;
    if (!words) return;
    _nameText = ComponentUnder<Text>(*words, "Name");
    _dialogueText = ComponentUnder<Text>(*words, "Word");
    _rightText = ComponentUnder<Text>(*words, "Continue");
    _enterImg = ComponentUnder<UiImage>(*words, "Enter");
}

void DialogueTrigger::SetPanelActive(bool active) {
    for (const Ref<SceneObject>& part : {dialoguePanel, _dialogueFrame, _dialogueWord}) {
        if (SceneObject* object = part.Get()) object->SetActive(active);
    }
}

void DialogueTrigger::HideDialogue() {
    SetPanelActive(false);
}

void DialogueTrigger::FadeContinue() {
    // Two blinks running at once would both drive the alpha, so the earlier one ends first.
    StopRoutine(hintBlink_);
    hintBlink_ = {};
    Text* hint = _rightText.Get();
    if (hint && !hint->GetText().empty()) {
        Color color = hint->GetColor();
        // A stopped blink may have left the text half faded, so it restarts opaque; the same
        // colour with alpha 0 is then the fade's target.
        color.a = 1;
        hint->SetColor(color);
        color.a = 0;
        hintBlink_ = Start(QvFade::FadeText(_rightText, kHintBlinkSeconds, color, true));
        return;
    }
    if (UiImage* mark = _enterImg.Get(); mark && mark->Enabled()) {
        Color color = mark->GetColor();
        color.a = 1;
        mark->SetColor(color);
        color.a = 0;
        hintBlink_ = Start(QvFade::FadeImage(_enterImg, kHintBlinkSeconds, color, false, true));
    }
}

}  // namespace sl
