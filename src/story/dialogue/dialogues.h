#pragma once
/// A dialogue as trees of windows laid out with the scene (several named trees, choices). The
/// dialogue file replaces only the speakers and texts of one tree, so the shape stays scene data.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"

namespace sl {

class Dialogues final : public Component {
public:
    enum class WindowTypes { Text = 0, Choice = 1, ChoiceAnswer = 2 };
    enum class NodeType { Start = 0, Default = 1, End = 2 };

    /// One node of a tree.
    struct Window {
        int ID = 0;
        /// x, y, width, height in the authoring layout.
        Vec4 Size{0};
        std::string Text;
        WindowTypes Type = WindowTypes::Text;
        NodeType NodeType = NodeType::Default;
        int Parent = -1;
        /// The window carries a speaker field.
        bool Trigger = false;
        std::string TriggerText;
        /// IDs of the following windows.
        std::vector<int> Connections;

        bool IsChoice() const { return Type == WindowTypes::Choice; }
        static void Describe(StructInfo<Window>& type);
    };

    /// One tree.
    struct WindowSet {
        /// What a tree holds before its first window is chosen.
        static constexpr int kNoFirstWindow = -562;

        int CurrentId = 0;
        bool NewWindowOpen = false;
        /// The first window, both as list position and as ID (authored equal).
        int FirstWindow = kNoFirstWindow;
        std::vector<Window> Windows;

        /// The first window with that ID; none when absent.
        Window* GetWindow(int id);
        static void Describe(StructInfo<WindowSet>& type);
    };

    bool InLevel = true;
    std::vector<WindowSet> Set;
    int CurrentSet = 0;
    /// Tree names, parallel to `Set`.
    std::vector<std::string> TabList;

    static void Describe(TypeInfo<Dialogues>& type);

    /// Waits until the texts are ready, then opens the named tree at its first window; a name
    /// not listed changes nothing.
    Routine SetTree(std::string name);
    bool Ready() const { return _initialized; }
    /// The current tree's first window; its text ("" when none).
    std::string Reset();
    std::string GetCurrentDialogue();
    /// -1 at a window without followers; a choice's answer count (it stays); else 0 after moving
    /// to the first follower.
    int Next();
    bool End() const;
    bool HasTrigger() const;
    std::string GetTrigger() const;
    std::vector<std::string> GetChoices();
    /// Follows the answer with this text; false when the current window offers none.
    bool NextChoice(std::string_view text);
    std::string GetCurrentTree() const;
    /// "" for a choice, the text of a window with followers, none otherwise.
    std::optional<std::string> GetDialogueById(int id);
    Window* CurrentWindow() const;

    /// Puts a file's speakers and texts on `tree` along its first-follower walk; false (nothing
    /// changed) unless the file has exactly one element per window.
    static bool ApplyFile(std::string_view text, WindowSet& tree);

protected:
    void OnWake() override;

private:
    WindowSet* Tree();

    /// The current window as tree and list position; a position stays valid as windows are
    /// never added in play.
    std::pair<int, int> current_{-1, -1};
    bool _initialized = false;
};

template <>
struct EnumNames<Dialogues::WindowTypes> {
    static constexpr std::pair<std::string_view, Dialogues::WindowTypes> kNames[] = {
        {"Text", Dialogues::WindowTypes::Text},
        {"Choice", Dialogues::WindowTypes::Choice},
        {"ChoiceAnswer", Dialogues::WindowTypes::ChoiceAnswer}};
};
template <>
struct EnumNames<Dialogues::NodeType> {
    static constexpr std::pair<std::string_view, Dialogues::NodeType> kNames[] = {
        {"Start", Dialogues::NodeType::Start},
        {"Default", Dialogues::NodeType::Default},
        {"End", Dialogues::NodeType::End}};
};

}  // namespace sl
