/*
 * Turns asset names into paths of existing files under one process-wide content folder; until
 * SetContentFolder has run, Find returns nothing.
 */
#include "platform/render/assets.h"

#include <string>

#include "platform/storage/files.h"

namespace sl {
namespace {

std::optional<std::filesystem::path> gContent;

/// Plain names, or sub-folders inside the asset folder: no climbing out, no absolute paths.
bool IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // With "a/" the second turn starts at 2, equal to the size, so <= is needed to see the empty
    // last part and refuse it; "a/b" stops once start is 4, past its size of 3.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

void RenderAssets::SetContentFolder(const std::filesystem::path& folder) {
    // Made absolute now, so a later change of working directory does not shift it.
    gContent = std::filesystem::absolute(folder);
}

const std::optional<std::filesystem::path>& RenderAssets::ContentFolder() {
    return gContent;
}

std::optional<std::filesystem::path> RenderAssets::Find(std::string_view folder, std::string_view name,
                                                        std::initializer_list<std::string_view> extensions) {
    if (!gContent || !IsSafeName(name)) return std::nullopt;
    for (std::string_view ext : extensions) {
        // The extension is added as text, so a dot in the name stays: "a.b" with ".png" gives
        // "a.b.png".
        std::filesystem::path path = *gContent / folder / (std::string(name) + std::string(ext));
        if (FileExists(path)) return path;
    }
    return std::nullopt;
}

}  // namespace sl
