/*
 * Reads, writes, lists, moves and deletes files through POSIX calls and std::filesystem, telling
 * callers of file errors by return value and the log. Whole-file writes go to a temporary copy
 * that is synced and then renamed over the target. A missing file is an ordinary answer: reads
 * give nullopt and listings an empty list, both without a log line, and deletes count as done.
 */
#include "platform/storage/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/storage/log.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// One fixed name per target: a copy left by a crash is reused by the next write, not piled up.
constexpr std::string_view kTempSuffix = ".saving";
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask
constexpr size_t kReadChunk = 64 * 1024;

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// ENOTDIR means that a parent in the path is a plain file, so nothing can exist below it either.
bool IsMissing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// One write may take fewer bytes than asked, so the loop drops what was taken and goes on with the
// rest. After false, errno still holds the cause and must be read before any other call.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// A bare name such as "a.sav" has an empty parent, which cannot be opened; it lies in the current
// folder.
fs::path FolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

/// Makes a rename inside the folder survive a power cut; 0 or the errno.
int SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // Taken before the close, which may overwrite errno.
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

/// Writes and syncs the temporary copy; on failure returns the errno and the step that failed.
std::optional<std::pair<int, const char*>> WriteTemp(const fs::path& temp, std::string_view bytes) {
    // Truncating matters when a leftover copy is reused: shorter new content would otherwise keep
    // the old tail.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    if (fd < 0) return std::pair{errno, "create"};
    if (!WriteAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        return std::pair{error, "write"};
    }
    // Must come before the caller's rename: after a power cut the target's name could otherwise
    // stand for data that never reached the disk.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return std::pair{error, "sync"};
    }
    // Some file systems report a failed write only at the close, so this too keeps the copy from
    // replacing the target.
    if (::close(fd) != 0) return std::pair{errno, "close"};
    return std::nullopt;
}

}  // namespace

// An empty file gives an empty string, so nullopt means that it could not be read or is not there.
std::optional<std::string> ReadFileBytes(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (!IsMissing(error)) log::Warn("cannot read {}: {}", path.string(), ErrnoText(error));
        return std::nullopt;
    }
    std::string content;
    std::string chunk(kReadChunk, '\0');
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            // Reading a folder fails here with EISDIR.
            log::Warn("cannot read {}: {}", path.string(), ErrnoText(error));
            return std::nullopt;
        }
        // Only the first `got` bytes are fresh; the rest of the chunk may hold bytes of an earlier
        // read.
        content.append(chunk.data(), static_cast<size_t>(got));
    }
    ::close(fd);
    return content;
}

// Strips one leading mark, so that parsers see the text's first character; ReadFileBytes leaves
// the bytes as they are.
std::optional<std::string> ReadTextFile(const fs::path& path) {
    std::optional<std::string> text = ReadFileBytes(path);
    if (text && std::string_view(*text).starts_with(kUtf8Bom)) text->erase(0, kUtf8Bom.size());
    return text;
}

// Up to the rename the old file stays whole under its name, and the rename swaps it in one step.
// The copy, such as "a.sav.saving", sits in the same folder because a rename cannot cross file
// systems. Its name depends on the path alone, so two writes to one path must not overlap. The
// folder must exist already.
bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    fs::path temp = path;
    temp += kTempSuffix;
    if (const auto failure = WriteTemp(temp, bytes)) {
        ::unlink(temp.c_str());
        log::Error("cannot write {}: {} failed: {}", path.string(), failure->second,
                   ErrnoText(failure->first));
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        log::Error("cannot write {}: rename failed: {}", path.string(), ErrnoText(error));
        return false;
    }
    // The new content is in place; only its survival of a power cut is in doubt.
    if (const int error = SyncFolder(FolderOf(path)))
        log::Warn("cannot sync the folder of {}: {}", path.string(), ErrnoText(error));
    return true;
}

// Adds to the file in place, creating it when missing. Unlike WriteFileAtomic, a failure midway
// can leave part of the bytes in the file.
bool AppendToFile(const fs::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kNewFileMode);
    if (fd < 0) {
        log::Error("cannot append to {}: {}", path.string(), ErrnoText(errno));
        return false;
    }
    int error = WriteAll(fd, bytes) ? 0 : errno;
    // The close runs in either case, but its error counts only when the write had none, so the
    // first cause is logged.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        log::Error("cannot append to {}: {}", path.string(), ErrnoText(error));
        return false;
    }
    return true;
}

std::optional<FileTime> GetFileTime(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (!IsMissing(error)) log::Warn("cannot read the time of {}: {}", path.string(), ErrnoText(error));
        return std::nullopt;
    }
    const auto sinceEpoch =
        std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    // The count starts at the Unix epoch, and SetFileTime reads it back the same way.
    return FileTime(std::chrono::duration_cast<FileTime::duration>(sinceEpoch));
}

bool SetFileTime(const fs::path& path, FileTime time) {
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch());
    // Floor, so that times before the epoch keep a nanosecond part in [0, 1e9).
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    // The first entry is the access time, left as it is; the second is the modification time. A
    // time of -0.25 s becomes -1 s and 750000000 ns; rounding towards zero would give a negative
    // nanosecond part, which the call refuses.
    const timespec times[2] = {
        {.tv_sec = 0, .tv_nsec = UTIME_OMIT},
        {.tv_sec = static_cast<time_t>(seconds.count()),
         .tv_nsec = static_cast<long>((sinceEpoch - seconds).count())},
    };
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        const int error = errno;
        log::Error("cannot set the time of {}: {}", path.string(), ErrnoText(error));
        return false;
    }
    return true;
}

// Follows links, so a link to a regular file counts; an error while looking gives false.
bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FolderExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool CreateFolders(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The folder's presence decides, not the error code, so one that was there before is a
    // success.
    if (FolderExists(path)) return true;
    log::Error("cannot create the folder {}: {}", path.string(), ec ? ec.message() : "a file is in the way");
    return false;
}

bool DeleteFile(const fs::path& path) {
    std::error_code ec;
    // Looks at the link and not its target: a link to a folder is removed here as a link, and
    // DeleteFolder refuses it.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (status.type() == fs::file_type::directory) {
        log::Error("cannot delete {}: it is a folder", path.string());
        return false;
    }
    // False without an error code means that the file went away after the look above, which is as
    // good as deleted.
    if (!fs::remove(path, ec) && ec) {
        log::Error("cannot delete {}: {}", path.string(), ec.message());
        return false;
    }
    return true;
}

bool DeleteFolder(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (status.type() != fs::file_type::directory) {
        log::Error("cannot delete the folder {}: it is not a folder", path.string());
        return false;
    }
    // Links inside are removed, not followed. A failure can leave the folder partly emptied.
    fs::remove_all(path, ec);
    if (ec) {
        log::Error("cannot delete the folder {}: {}", path.string(), ec.message());
        return false;
    }
    return true;
}

// A file already at `to` is replaced. Moving to another file system fails, as nothing is copied.
bool MoveFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        log::Error("cannot move {} to {}: {}", from.string(), to.string(), ec.message());
        return false;
    }
    return true;
}

// Takes regular files directly in the folder, without going into subfolders. The extension is a
// plain ending with its dot: ".json" takes "a.json" but not a leftover "a.json.saving".
std::vector<fs::path> ListFolder(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (!IsMissing(ec.value())) log::Warn("cannot list {}: {}", folder.string(), ec.message());
        return files;
    }
    // The increment that takes an error code: the plain one throws on a folder that vanishes.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // Kept apart from `ec`, so that an entry whose type cannot be read is skipped without
        // being reported as a failed listing.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (!it->path().filename().string().ends_with(extension)) continue;
        files.push_back(it->path());
    }
    // A failed increment turns the iterator into the end one, so the loop just stops; the files
    // found so far are still returned.
    if (ec) log::Warn("cannot list all of {}: {}", folder.string(), ec.message());
    // The system lists entries in no set order; sorting gives callers the same order each time.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace sl
