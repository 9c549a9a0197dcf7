#pragma once
/// The two data folders: the read-only content the game ships with and the player's writable one.

#include <filesystem>
#include <optional>
#include <string_view>

namespace sl {

/// The folders as given on the command line; unset ones take their defaults.
struct FolderOptions {
    std::optional<std::filesystem::path> Content;
    std::optional<std::filesystem::path> UserDir;
};

/// Absolute content and user folders, and the only way names read from data files become paths.
class DataFolders {
public:
    /// Content: the option, else the first "content" folder found beside the executable or up to two
    /// folders above it, else "content" in the current folder. User: the option, else
    /// $XDG_DATA_HOME/sightline, else $HOME/.local/share/sightline. The user folder is created when
    /// missing; none (with an error line) when it cannot be.
    static std::optional<DataFolders> Locate(const FolderOptions& options);

    /// Takes both folders as they are (made absolute), creating nothing.
    DataFolders(const std::filesystem::path& content, const std::filesystem::path& user);

    /// The folders of the running game (set by the program at start-up), or none.
    static const DataFolders* Current();
    /// The caller keeps ownership and clears it (nullptr) before the folders go.
    static void SetCurrent(const DataFolders* folders);

    const std::filesystem::path& Content() const { return content_; }
    const std::filesystem::path& User() const { return user_; }

    /// The path of a relative name inside the folder. Refuses, with an error line, an empty or
    /// absolute name, one that climbs out with "..", and one that leaves through a symbolic link.
    std::optional<std::filesystem::path> ResolveContent(std::string_view relative) const;
    std::optional<std::filesystem::path> ResolveUser(std::string_view relative) const;

private:
    std::filesystem::path content_;
    std::filesystem::path user_;
};

}  // namespace sl
