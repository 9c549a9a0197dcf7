#pragma once
/// One line of a video dialogue: a child of the dialogue object, activated by the video's
/// timeline. It shows its line through the driver and either pauses the timeline until the
/// player continues, or hides the line after `duration` seconds. Child i shows line i.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class DialogueTrigger;
class Dialogues;
class Dialogues_NoWindow;
class Timeline;

class DialoguePoint final : public Component {
public:
    /// Seconds the line stays; 0 or less: it waits for continue with the timeline paused.
    float duration = -1;
    Ref<Timeline> director;
    /// The point runs only once: after its first hide it ignores later activations.
    bool FinishFlag = false;
    std::string word;

    static void Describe(TypeInfo<DialoguePoint>& type);

    /// The timeline plays on at speed 1.
    void ResumeTimeline();
    void SkipDialogue();
    bool Paused() const { return paused; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

private:
    bool Usable() const;
    bool NeedClick() const { return duration <= 0; }
    Routine Display();
    Routine Stop();

    Ref<Dialogues> dialogue;
    Ref<Dialogues_NoWindow> _dialogue_NoWindow;
    Ref<DialogueTrigger> trigger;
    int id = -1;
    bool paused = false;
    bool finished = false;
};

}  // namespace sl
