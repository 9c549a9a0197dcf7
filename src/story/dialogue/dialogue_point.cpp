/*
 * Plays one line of a video dialogue when its object is activated. OnWake finds the line source
 * and the driver up the hierarchy; OnEnable switches off the previous sibling and starts Display,
 * which brings the source to this point's line and has the driver show it. A positive duration
 * then ends in Stop, which disables the point; otherwise the timeline is halted until the continue
 * button or the submit input calls ResumeTimeline. OnDisable hides the line.
 */
#include "story/dialogue/dialogue_point.h"

#include "platform/animation/timeline.h"
#include "platform/input/input.h"
#include "platform/scene/scene_object.h"
#include "story/dialogue/dialogues.h"
#include "story/dialogue/dialogues_no_window.h"
#include "story/dialogue_trigger.h"

namespace sl {

void DialoguePoint::Describe(TypeInfo<DialoguePoint>& type) {
    type.Field("duration", &DialoguePoint::duration)
        .Field("director", &DialoguePoint::director)
        .Field("FinishFlag", &DialoguePoint::FinishFlag)
        .Field("word", &DialoguePoint::word)
        .Operation("ResumeTimeline", &DialoguePoint::ResumeTimeline)
        .Operation("SkipDialogue", &DialoguePoint::SkipDialogue);
}

namespace {
constexpr float kPausedSpeed = 0;
constexpr float kPlaySpeed = 1;
constexpr float kSkippedLineSeconds = 0.1f;
}  // namespace

void DialoguePoint::OnWake() {
    dialogue = Object().GetComponentInParent<Dialogues>();
    _dialogue_NoWindow = Object().GetComponentInParent<Dialogues_NoWindow>();
    trigger = Object().GetComponentInParent<DialogueTrigger>();
    id = int(Object().SiblingIndex());
    if (DialogueTrigger* driver = trigger.Get()) {
        driver->SetVideoDirector(director.Get());
        driver->SetVideoDialogue(true);
        driver->SetSkipable(false);
    }
    if (Dialogues_NoWindow* list = _dialogue_NoWindow.Get()) list->Skipable = false;
}

bool DialoguePoint::Usable() const {
    return (dialogue || _dialogue_NoWindow) && trigger && director;
}

void DialoguePoint::OnEnable() {
    if (!Usable() || (FinishFlag && finished)) return;
    if (SceneObject* parent = Object().Parent(); parent && id >= 1 && std::size_t(id) < parent->ChildCount())
        parent->Child(std::size_t(id - 1)).SetActive(false);
    trigger->SetNextEnd(false);
    Start(Display());
}

Routine DialoguePoint::Display() {
    DialogueTrigger* driver = trigger.Get();
    if (id != 0) {
        // Progress moves one line on before showing, so the index is set one short: point 3 sets 2
        // and Next makes it 3. A tree takes no index and just follows its first connection.
        if (Dialogues_NoWindow* list = _dialogue_NoWindow.Get()) list->SetIndex(id - 1);
        driver->Progress(NeedClick());
    } else {
        if (Dialogues* tree = dialogue.Get()) {
            co_await tree->SetTree("Start");
        } else if (Dialogues_NoWindow* list = _dialogue_NoWindow.Get()) {
            co_await list->SetTree("Start");
        }
        // SetTree may wait many frames for the file, so the driver is fetched again in case it was
        // destroyed meanwhile.
        driver = trigger.Get();
        if (!driver) co_return;
        driver->Display(NeedClick());
    }
    if (duration > 0) {
        Start(Stop());
        co_return;
    }
    paused = true;
    if (Timeline* timeline = director.Get()) timeline->SetSpeed(kPausedSpeed);
    // Replaces the driver's own continue action, so a press lets the timeline run on and leaves
    // the line source where it is.
    driver->BindContinueButton([this] { ResumeTimeline(); });
}

Routine DialoguePoint::Stop() {
    co_await Seconds(duration);
    if (DialogueTrigger* driver = trigger.Get()) driver->HideDialogue();
    SetEnabled(false);
}

void DialoguePoint::ResumeTimeline() {
    paused = false;
    if (Timeline* timeline = director.Get()) timeline->SetSpeed(kPlaySpeed);
}

void DialoguePoint::SkipDialogue() {
    ResumeTimeline();
    // Only waits that begin later use this value. NeedClick turns false with it, so a new
    // activation runs out by itself instead of halting the timeline.
    duration = kSkippedLineSeconds;
}

void DialoguePoint::OnStep() {
    if (paused && Input::GetButtonUp("Submit")) ResumeTimeline();
}

void DialoguePoint::OnDisable() {
    if (!Usable()) return;
    if (FinishFlag) {
        if (finished) return;
        finished = true;
    }
    trigger->HideDialogue();
}

}  // namespace sl
