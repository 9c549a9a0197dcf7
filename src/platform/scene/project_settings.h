#pragma once
/// The project's scene vocabulary, which is content: the tags objects may carry, the names of the
/// 32 layers, the layer pairs that never touch, and the named buttons and axes of input.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/engine.h"

namespace sl {

/// A named button and the device inputs that hold it; any one of them will do. Inputs are named
/// as the input layer names them: keys ("Right", "Space"), "Pad A", "Mouse 0".
struct ButtonBinding {
    std::string name;
    std::vector<std::string> inputs;
};

/// A named axis from -1 to 1: keys or buttons that push it either way, and analog inputs ("Pad
/// LeftX", "Mouse X", "Mouse Wheel") that give it their value; a leading '-' turns one round.
struct AxisBinding {
    std::string name;
    std::vector<std::string> negative;
    std::vector<std::string> positive;
    std::vector<std::string> analog;
};

class ProjectSettings {
public:
    /// The tag every object has unless it is given another; always known.
    static constexpr std::string_view kUntagged = "Untagged";

    /// Reads the settings text; logs each error, naming `fileLabel`, and gives none if there was any.
    static std::optional<ProjectSettings> Parse(std::string_view text, const std::string& fileLabel);

    /// Names the layers and sets the contact matrix: every pair touches but the ignored ones.
    void ApplyTo(LayerTable& layers) const;
    bool HasTag(std::string_view tag) const;
    const std::vector<std::string>& Tags() const { return tags_; }
    const std::vector<ButtonBinding>& Buttons() const { return buttons_; }
    const std::vector<AxisBinding>& Axes() const { return axes_; }

private:
    std::vector<std::string> tags_;
    std::vector<ButtonBinding> buttons_;
    std::vector<AxisBinding> axes_;
    std::array<std::string, LayerTable::kCount> layers_{"Default"};
    std::vector<std::pair<int, int>> ignored_;
};

}  // namespace sl
