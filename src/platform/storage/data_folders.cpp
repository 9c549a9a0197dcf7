/*
 * Picks the content and user folders, keeps them as absolute paths and turns relative names into
 * paths below them. Locate takes each folder from the option or a default, creates only the user
 * folder and passes both to the constructor. Both Resolve methods share one helper, which checks
 * the name as text first and then compares the folder and the result with their links followed.
 * The current instance is a plain pointer that owns nothing.
 */
#include "platform/storage/data_folders.h"

#include <cstdlib>
#include <deque>
#include <system_error>

#include "platform/storage/files.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

// The executable sits in build/<preset>/, two folders below the project that holds "content".
constexpr int kContentSearchDepth = 2;
// The kernel's own limit on links followed while resolving one path.
constexpr int kMaxSymlinks = 40;
constexpr const char* kFolderName = "sightline";

// For an executable at /p/build/x/game the loop looks in /p/build/x, /p/build and /p, nearest
// first. The last fallback is returned without a look at whether it exists.
fs::path DefaultContent() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        for (int up = 0; up <= kContentSearchDepth && !dir.empty(); ++up) {
            if (FolderExists(dir / "content")) return dir / "content";
            if (dir == dir.root_path()) break;
            dir = dir.parent_path();
        }
    }
    return fs::current_path(ec) / "content";
}

std::optional<fs::path> DefaultUser() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid for this variable and are ignored.
    if (dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / kFolderName;
    // Reached also when XDG_DATA_HOME is set but empty, as an empty path is not absolute.
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / kFolderName;
    return std::nullopt;
}

fs::path Absolute(const fs::path& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    // "/a/b/../c/" becomes "/a/c/" here and "/a/c" below. The root "/" has no relative part, so it
    // stays whole.
    fs::path normal = (ec ? path : absolute).lexically_normal();
    // "dir/" and "dir" are one folder; callers append their own separator.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

/// The absolute path with every symbolic link on the way followed, dangling ones too (a link to a
/// missing target outside the folder must not be written through). Parts that do not exist are
/// taken as written.
std::optional<fs::path> FollowLinks(const fs::path& path) {
    // The parts still to walk; `result` is the prefix already walked, with no links left in it.
    std::deque<fs::path> pending(path.begin(), path.end());
    fs::path result = path.root_path();
    if (!pending.empty() && path.has_root_directory()) pending.pop_front();
    int links = 0;
    while (!pending.empty()) {
        const fs::path part = std::move(pending.front());
        pending.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Going up from the followed prefix matters: with /a/l linking to /x/y, "l/.." is /x,
            // while cancelling the text would give /a.
            result = result.parent_path();
            continue;
        }
        const fs::path next = result / part;
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(next, ec);
        // A missing part may set the error code too, so the type tells it apart from real failures
        // such as a folder that may not be searched.
        if (ec && status.type() != fs::file_type::not_found) return std::nullopt;
        if (status.type() != fs::file_type::symlink) {
            result = next;
            continue;
        }
        // Counted over the whole walk, so links that point at each other end here and not in an
        // endless loop.
        if (++links > kMaxSymlinks) return std::nullopt;
        const fs::path target = fs::read_symlink(next, ec);
        if (ec) return std::nullopt;
        if (target.is_absolute()) result = target.root_path();
        const fs::path rest = target.relative_path();
        // The target's parts go before the rest: at /a/l/f with l linking to ../b, the queue
        // becomes "..", "b", "f" and the walk ends at /b/f. A relative target starts from the
        // folder holding the link, which `result` still names.
        pending.insert(pending.begin(), rest.begin(), rest.end());
    }
    return result;
}

// Compares text only, so both paths must have their links followed. Against /a/b, /a/b/c gives "c"
// and is inside, /a/bc gives "../bc" and is not; the folder itself gives "." and counts as inside.
bool IsInside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

std::optional<fs::path> Resolve(const fs::path& root, std::string_view relative,
                                std::string_view folderName) {
    auto refuse = [&](std::string_view why) {
        log::Error("refused the file name {:?} in the {} folder: {}", relative, folderName, why);
        return std::nullopt;
    };
    if (relative.empty()) return refuse("it is empty");
    // System calls stop at a NUL, so the name opened would differ from the name checked.
    if (relative.find('\0') != std::string_view::npos) return refuse("it holds a NUL byte");
    const fs::path name(relative);
    if (name.has_root_directory() || name.has_root_name()) return refuse("it is absolute");
    const fs::path normal = name.lexically_normal();
    // Normalising moves any surplus ".." to the front: "a/../b" passes as "b", "a/../../b" becomes
    // "../b" and is refused.
    if (*normal.begin() == "..") return refuse("it climbs out of the folder");
    const fs::path full = (root / normal).lexically_normal();
    const std::optional<fs::path> realRoot = FollowLinks(root);
    const std::optional<fs::path> realFull = FollowLinks(full);
    if (!realRoot || !realFull) return refuse("its links cannot be followed");
    if (!IsInside(*realFull, *realRoot)) return refuse("a symbolic link leads out of the folder");
    // The path under the root as named, not its followed form.
    return full;
}

}  // namespace

std::optional<DataFolders> DataFolders::Locate(const FolderOptions& options) {
    const bool contentGiven = options.Content && !options.Content->empty();
    const fs::path content = contentGiven ? *options.Content : DefaultContent();
    std::optional<fs::path> user = options.UserDir;
    if (!user || user->empty()) user = DefaultUser();
    if (!user) {
        log::Error("no folder for saved games: set HOME or XDG_DATA_HOME, or pass --user-dir");
        return std::nullopt;
    }
    // CreateFolders logs its own failure, so no second line is needed here.
    if (!CreateFolders(*user)) return std::nullopt;
    return DataFolders(content, *user);
}

DataFolders::DataFolders(const fs::path& content, const fs::path& user)
    : content_(Absolute(content)), user_(Absolute(user)) {}

namespace {
const DataFolders* current = nullptr;
}

const DataFolders* DataFolders::Current() {
    return current;
}

void DataFolders::SetCurrent(const DataFolders* folders) {
    current = folders;
}

std::optional<fs::path> DataFolders::ResolveContent(std::string_view relative) const {
    return Resolve(content_, relative, "content");
}

std::optional<fs::path> DataFolders::ResolveUser(std::string_view relative) const {
    return Resolve(user_, relative, "user");
}

}  // namespace sl
