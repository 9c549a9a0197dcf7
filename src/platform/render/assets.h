#pragma once
/// Where pictures, models and materials named by level data are found: folders of the content
/// ("Textures", "Models", "Materials"). Names never reach outside their folder.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace sl {

class RenderAssets {
public:
    /// The content folder; process-wide, since it outlives any one run.
    static void SetContentFolder(const std::filesystem::path& folder);
    static const std::optional<std::filesystem::path>& ContentFolder();
    /// The first existing file `<folder>/<name><ext>` for the extensions in order; none when the
    /// name is unsafe, no content folder is set or no such file exists (nothing is logged).
    static std::optional<std::filesystem::path> Find(std::string_view folder, std::string_view name,
                                                     std::initializer_list<std::string_view> extensions);
};

}  // namespace sl
