#pragma once
/// The per-language text file that holds one dialogue's lines: where it lies and how its lines
/// split. Both line sources read it through here, so the folder rule and the line rule are one.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/routine.h"

namespace sl {

class Component;

/// One line of a dialogue file: the speaker field (with its marks) and the text.
struct DialogueFileLine {
    std::string speaker;
    std::string content;
};

class DialogueFile {
public:
    /// The last element of a list file that makes the dialogue unskippable.
    static constexpr std::string_view kUnskippable = "UnSkipable";

    /// The folder of the active scene's dialogues; a hub dialogue in a level scene reads the
    /// hub's folder instead.
    static std::string FolderName(bool inLevel);
    /// "Dialogues/<folder>/<object>.txt" under the language folder.
    static std::string RelativePath(std::string_view folder, std::string_view objectName);

    /// The file's elements between line feeds, carriage returns kept.
    static std::vector<std::string_view> Elements(std::string_view text);
    /// An element as a line: speaker before the first ":", text up to the second; none without ":".
    static std::optional<DialogueFileLine> LineOf(std::string_view element);

    /// Reads the file of `owner`'s object for the current language, waits for the end of the frame
    /// and hands over the text; none (after logging `errorLine`) when it is missing or empty.
    static Routine Load(Component& owner, bool inLevel, std::string errorLine,
                        std::function<void(std::optional<std::string>)> done);
};

}  // namespace sl
