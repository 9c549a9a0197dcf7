/*
 * Walks a dialogue stored as trees of linked windows. OnWake starts the file load and sets
 * _initialized when it is over; SetTree waits for that, picks a tree and lets Reset place current_
 * on its first window. Next and NextChoice then move current_, and the getters read the window it
 * points to. Connections hold window IDs while current_ holds list positions, so each move
 * translates through PositionOf. When current_ points nowhere, CurrentWindow returns null and End
 * reports true.
 */
#include "story/dialogue/dialogues.h"

#include "core/game_manager.h"
#include "platform/scene/scene_object.h"
#include "story/dialogue/dialogue_file.h"

namespace sl {

namespace {
constexpr std::string_view kTreeErrorLine = "LoadDialogue::>+++++++ Error! +++++++";
}

void Dialogues::Window::Describe(StructInfo<Window>& type) {
    type.Field("ID", &Window::ID)
        .Field("Size", &Window::Size)
        .Field("Text", &Window::Text)
        .Field("Type", &Window::Type)
        .Field("NodeType", &Window::NodeType)
        .Field("Parent", &Window::Parent)
        .Field("Trigger", &Window::Trigger)
        .Field("TriggerText", &Window::TriggerText)
        .Field("Connections", &Window::Connections);
}

void Dialogues::WindowSet::Describe(StructInfo<WindowSet>& type) {
    type.Field("CurrentId", &WindowSet::CurrentId)
        .Field("NewWindowOpen", &WindowSet::NewWindowOpen)
        .Field("FirstWindow", &WindowSet::FirstWindow)
        .Field("Windows", &WindowSet::Windows);
}

void Dialogues::Describe(TypeInfo<Dialogues>& type) {
    type.Field("InLevel", &Dialogues::InLevel)
        .Field("Set", &Dialogues::Set)
        .Field("CurrentSet", &Dialogues::CurrentSet)
        .Field("TabList", &Dialogues::TabList);
}

Dialogues::Window* Dialogues::WindowSet::GetWindow(int id) {
    for (Window& window : Windows) {
        if (window.ID == id) return &window;
    }
    return nullptr;
}

bool Dialogues::ApplyFile(std::string_view text, WindowSet& tree) {
    const std::vector<std::string_view> elements = DialogueFile::Elements(text);
    // The count covers all elements, also those without ":", so a blank one takes part in the
    // comparison. On a mismatch the scene's texts stay as they are.
    if (tree.Windows.empty() || elements.size() != tree.Windows.size()) return false;
    Window* window = tree.GetWindow(tree.FirstWindow);
    if (!window) return false;
    // With windows 0, 1 and 2 linked in a row, three lines fill them in that order. An element
    // without ":" fills nothing and does not move the walk, and at a choice only the first
    // answer's branch is followed.
    for (std::string_view element : elements) {
        std::optional<DialogueFileLine> line = DialogueFile::LineOf(element);
        if (!line) continue;
        // The Trigger flag stays scene data: a speaker put here makes HasTrigger true only where
        // the scene has set the flag.
        window->TriggerText = std::move(line->speaker);
        window->Text = std::move(line->content);
        if (window->Connections.empty()) continue;
        // A follower missing from the tree leaves the walk where it is.
        if (Window* next = tree.GetWindow(window->Connections.front())) window = next;
    }
    return true;
}

void Dialogues::OnWake() {
    GameManager* game = GameManager::Instance();
    // Without a manager or a chosen language nothing is loaded, and the scene's own texts count as
    // ready at once.
    if (!game || game->Language.empty()) {
        _initialized = true;
        return;
    }
    // The load runs on the game manager and can outlast this component, so the callback holds a
    // Ref and looks the component up again.
    Ref<Dialogues> self = this;
    game->Start(DialogueFile::Load(*this, InLevel, std::string(kTreeErrorLine),
                                   [self](std::optional<std::string> text) {
                                       Dialogues* source = self.Get();
                                       if (!source) return;
                                       if (WindowSet* tree = source->Tree(); tree && text)
                                           ApplyFile(*text, *tree);
                                       // A missing file keeps the scene's texts; the dialogue still runs.
                                       source->_initialized = true;
                                   }));
}

// CurrentSet is a scene field and may hold any number, hence the range check. It names the chosen
// tree, while current_ keeps the tree the shown window belongs to; Reset brings the two together.
Dialogues::WindowSet* Dialogues::Tree() {
    if (CurrentSet < 0 || CurrentSet >= int(Set.size())) return nullptr;
    return &Set[std::size_t(CurrentSet)];
}

Dialogues::Window* Dialogues::CurrentWindow() const {
    const auto [tree, position] = current_;
    if (tree < 0 || tree >= int(Set.size())) return nullptr;
    const std::vector<Window>& windows = Set[std::size_t(tree)].Windows;
    if (position < 0 || position >= int(windows.size())) return nullptr;
    return const_cast<Window*>(&windows[std::size_t(position)]);
}

Routine Dialogues::SetTree(std::string name) {
    co_await Until([this] { return _initialized; });
    // The two lists are authored separately and may differ in length; of equal names the first
    // wins.
    const std::size_t count = std::min(TabList.size(), Set.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (TabList[i] != name) continue;
        CurrentSet = int(i);
        Reset();
        co_return;
    }
}

std::string Dialogues::Reset() {
    const WindowSet* tree = Tree();
    if (!tree) return {};
    // A tree whose first window was never chosen has none to show.
    current_ = {CurrentSet, tree->FirstWindow};
    // kNoFirstWindow is negative, so the range check in CurrentWindow turns it away here.
    const Window* window = CurrentWindow();
    if (!window) current_ = {-1, -1};
    return window ? window->Text : std::string();
}

std::string Dialogues::GetCurrentDialogue() {
    if (!CurrentWindow()) Reset();
    const Window* window = CurrentWindow();
    return window ? window->Text : std::string();
}

namespace {
/// The list position of the window with this ID; -1 when absent.
int PositionOf(const std::vector<Dialogues::Window>& windows, int id) {
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].ID == id) return int(i);
    }
    return -1;
}
}  // namespace

int Dialogues::Next() {
    const Window* window = CurrentWindow();
    if (!window) return -1;
    // A choice stays put, since the way on depends on the answer given to NextChoice.
    if (window->IsChoice()) return int(window->Connections.size());
    if (window->Connections.empty()) return -1;
    const int next = PositionOf(Set[std::size_t(current_.first)].Windows, window->Connections.front());
    if (next < 0) return -1;
    current_.second = next;
    return 0;
}

bool Dialogues::End() const {
    const Window* window = CurrentWindow();
    if (!window || window->Connections.empty()) return true;
    // A follower missing from the tree ends it too, or the last line would show for ever.
    return PositionOf(Set[std::size_t(current_.first)].Windows, window->Connections.front()) < 0;
}

bool Dialogues::HasTrigger() const {
    const Window* window = CurrentWindow();
    return window && window->Trigger;
}

std::string Dialogues::GetTrigger() const {
    const Window* window = CurrentWindow();
    return window ? window->TriggerText : std::string();
}

std::vector<std::string> Dialogues::GetChoices() {
    std::vector<std::string> choices;
    const Window* window = CurrentWindow();
    if (!window || !window->IsChoice()) return choices;
    WindowSet& tree = Set[std::size_t(current_.first)];
    // Missing IDs are left out, so the list can be shorter than the count Next returns.
    for (int id : window->Connections) {
        if (const Window* answer = tree.GetWindow(id)) choices.push_back(answer->Text);
    }
    return choices;
}

// The answer window itself is passed over: from a choice with answers 4 and 5, the text of 5 with
// follower 7 moves straight to 7. Of equal texts the first answer counts, and when it has no
// follower in the tree the call fails without moving.
bool Dialogues::NextChoice(std::string_view text) {
    const Window* window = CurrentWindow();
    if (!window || !window->IsChoice()) return false;
    const std::vector<Window>& windows = Set[std::size_t(current_.first)].Windows;
    for (int id : window->Connections) {
        const int answer = PositionOf(windows, id);
        if (answer < 0 || windows[std::size_t(answer)].Text != text) continue;
        const std::vector<int>& followers = windows[std::size_t(answer)].Connections;
        if (followers.empty()) return false;
        const int next = PositionOf(windows, followers.front());
        if (next < 0) return false;
        current_.second = next;
        return true;
    }
    return false;
}

std::string Dialogues::GetCurrentTree() const {
    if (CurrentSet < 0 || CurrentSet >= int(TabList.size())) return {};
    return TabList[std::size_t(CurrentSet)];
}

// Searches the tree that CurrentSet names and leaves current_ alone.
std::optional<std::string> Dialogues::GetDialogueById(int id) {
    WindowSet* tree = Tree();
    Window* window = tree ? tree->GetWindow(id) : nullptr;
    if (!window) return std::nullopt;
    if (window->IsChoice()) return std::string();
    if (!window->Connections.empty()) return window->Text;
    return std::nullopt;
}

}  // namespace sl
