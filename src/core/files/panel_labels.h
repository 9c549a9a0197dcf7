#pragma once
/// Panels whose labels are named lines of a per-language text file ("Name:text"): the labels stay
/// hidden until their line is read, so a missing file leaves no placeholder text on screen.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ref.h"

namespace sl {

class Component;
class Text;

class PanelLabels {
public:
    /// What a line without ':' does: some files end their list there, others skip it.
    enum class BadLine { Skip, Stop };

    /// Hides the labels, then loads `file` from the language folder and shows each named label
    /// with its text. `labels` must outlive the load: it is read again when the file arrives.
    static void Load(Ref<Component> panel, const std::vector<Ref<Text>>& labels, std::string_view file,
                     std::string_view errorLine, BadLine bad);
    /// Shows each label named by a line of `text` with that line's text.
    static void Apply(const std::vector<Ref<Text>>& labels, const std::string& text, BadLine bad);
};

}  // namespace sl
