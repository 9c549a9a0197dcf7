#include "story/dialogue/dialogues_no_window.h"

#include "core/game_manager.h"
#include "platform/scene/scene_object.h"
#include "story/dialogue/dialogue_file.h"

namespace sl {

std::vector<DialoguePiece> Dialogues_NoWindow::Parse(std::string_view text, bool& skipable) {
    std::vector<std::string_view> elements = DialogueFile::Elements(text);
    // Only a last element with nothing after it counts: a final line break hides the mark.
    if (elements.back() == DialogueFile::kUnskippable) {
        skipable = false;
        elements.pop_back();
    }
    std::vector<DialoguePiece> lines;
    for (std::string_view element : elements) {
        if (std::optional<DialogueFileLine> line = DialogueFile::LineOf(element))
            lines.push_back({std::move(line->speaker), std::move(line->content)});
    }
    return lines;
}

void Dialogues_NoWindow::OnWake() {
    GameManager* game = GameManager::Instance();
    if (!game || game->Language.empty()) {
        _initialized = true;
        return;
    }
    std::string errorLine = "LoadDialogue:" + Object().Name() + "+++++++ Error! +++++++";
    Ref<Dialogues_NoWindow> self = this;
    game->Start(
        DialogueFile::Load(*this, InLevel, std::move(errorLine), [self](std::optional<std::string> text) {
            Dialogues_NoWindow* source = self.Get();
            if (!source) return;
            // Parse can clear Skipable but does not set it, so a value a timeline point has
            // already cleared stays cleared.
            if (text) source->_dialogue = Parse(*text, source->Skipable);
            // A missing file still makes the source ready: without lines its dialogue ends at once
            // and frees the player.
            source->_initialized = true;
        }));
}

Routine Dialogues_NoWindow::SetTree(std::string /*name*/) {
    co_await Until([this] { return _initialized; });
    Reset();
}

std::string Dialogues_NoWindow::Reset() {
    _index = 0;
    return _dialogue.empty() ? std::string() : _dialogue.front().content;
}

int Dialogues_NoWindow::Next() {
    // With three lines the calls return 1, 2, 3 and then -1; index 3 is past the end, where the
    // getters give empty strings.
    if (_index >= int(_dialogue.size())) return -1;
    return ++_index;
}

bool Dialogues_NoWindow::HasTrigger() const {
    return InRange() && !_dialogue[std::size_t(_index)].speaker.empty();
}

std::string Dialogues_NoWindow::GetTrigger() const {
    return InRange() ? _dialogue[std::size_t(_index)].speaker : std::string();
}

std::string Dialogues_NoWindow::GetCurrentDialogue() const {
    return InRange() ? _dialogue[std::size_t(_index)].content : std::string();
}

bool Dialogues_NoWindow::End() const {
    return _dialogue.empty() || _index == int(_dialogue.size()) - 1;
}

}  // namespace sl
