/*
 * Appends ".txt" to the resource name, resolves that in the content folder and reads the file;
 * without data folders or a resolved path the result is nullopt.
 */
#include "story/collect/built_in_text.h"

#include "platform/storage/data_folders.h"
#include "platform/storage/files.h"

namespace sl {

std::optional<std::string> ReadBuiltInText(std::string_view name) {
    const DataFolders* folders = DataFolders::Current();
    if (!folders) return std::nullopt;
    std::optional<std::filesystem::path> path = folders->ResolveContent(std::string(name) + ".txt");
    if (!path) return std::nullopt;
    return ReadTextFile(*path);
}

}  // namespace sl
