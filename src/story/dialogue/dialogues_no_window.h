#pragma once
/// A dialogue's lines as a plain list, read whole from the object's dialogue file.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"

namespace sl {

/// One line: the speaker field with its marks, and the text.
struct DialoguePiece {
    std::string speaker;
    std::string content;
};

class Dialogues_NoWindow final : public Component {
public:
    /// False for a hub dialogue, which reads the hub's folder while a level scene is active.
    bool InLevel = true;
    /// Cleared by a file ending in "UnSkipable" and by timeline points.
    bool Skipable = true;

    static void Describe(TypeInfo<Dialogues_NoWindow>& type) {
        type.Field("InLevel", &Dialogues_NoWindow::InLevel)
            .Field("Skipable", &Dialogues_NoWindow::Skipable)
            .Operation("Reset", &Dialogues_NoWindow::ResetOperation);
    }

    /// Waits until the lines are ready, then starts again from the first line; the name is unused.
    Routine SetTree(std::string name);
    bool Ready() const { return _initialized; }
    /// Back to the first line; its text, or "" without lines.
    std::string Reset();
    /// One line on, up to one past the last; -1 once there.
    int Next();
    bool HasTrigger() const;
    std::string GetTrigger() const;
    std::string GetCurrentDialogue() const;
    /// No lines, or the current line is the last.
    bool End() const;
    int Index() const { return _index; }
    void SetIndex(int index) { _index = index; }
    const std::vector<DialoguePiece>& Lines() const { return _dialogue; }

    /// The list a file's text gives; `skipable` is cleared by the unskippable mark.
    static std::vector<DialoguePiece> Parse(std::string_view text, bool& skipable);

protected:
    void OnWake() override;

private:
    void ResetOperation() { Reset(); }
    bool InRange() const { return _index >= 0 && _index < int(_dialogue.size()); }

    bool _initialized = false;
    std::vector<DialoguePiece> _dialogue;
    int _index = 0;
};

}  // namespace sl
