#pragma once
/// Small file operations that never throw. Reads report a missing file as no value without a log
/// line (callers fall back to another folder); every other failure writes one log line naming the
/// path: a warning for reads, an error for writes.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

using FileTime = std::chrono::system_clock::time_point;

/// The whole file; a leading UTF-8 byte-order mark is dropped so it never reaches the first key.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

/// The whole file, byte for byte.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

/// Replaces the file so that readers, and the next start after a crash, see the old content or the
/// new, never a mix: writes a temporary file beside it, syncs it, renames it over the target and
/// syncs the folder. On failure the old file is left whole.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

/// Appends to the end of the file, creating it when missing.
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes);

/// The last-write time, to the file system's resolution (nanoseconds on Linux).
std::optional<FileTime> GetFileTime(const std::filesystem::path& path);
bool SetFileTime(const std::filesystem::path& path, FileTime time);

bool FileExists(const std::filesystem::path& path);
bool FolderExists(const std::filesystem::path& path);

/// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateFolders(const std::filesystem::path& path);

/// Removes a file (not a folder); true when it is gone afterwards, also when it never existed.
bool DeleteFile(const std::filesystem::path& path);

/// Removes a folder with all its contents; true when it is gone afterwards.
bool DeleteFolder(const std::filesystem::path& path);

/// Renames within one file system, replacing a file already at `to`.
bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to);

/// Full paths of the regular files directly in the folder, sorted by name; with `extension`
/// (".txt") only those ending so. A missing folder gives an empty list.
std::vector<std::filesystem::path> ListFolder(const std::filesystem::path& folder,
                                              std::string_view extension = {});

}  // namespace sl
