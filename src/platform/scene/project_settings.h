#pragma once
/// The project's scene vocabulary, which is content: the tags objects may carry, the names of the
/// 32 layers and the layer pairs that never touch.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/engine.h"

namespace sl {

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

private:
    std::vector<std::string> tags_;
    std::array<std::string, LayerTable::kCount> layers_{"Default"};
    std::vector<std::pair<int, int>> ignored_;
};

}  // namespace sl
