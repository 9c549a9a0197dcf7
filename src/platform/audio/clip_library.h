#pragma once
/// Clips by name: those made in code and added here, and the files content/Audio/<name>.ogg or
/// <name>.wav, each decoded once and kept. Names come from data files, so they never reach
/// outside the Audio folder.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/storage/data_folders.h"

namespace sl {

class ClipLibrary {
public:
    static constexpr std::string_view kFolder = "Audio";

    /// `content` empty: no files, only added clips.
    explicit ClipLibrary(const std::filesystem::path& content);

    /// The clip of this name. A missing or undecodable sound is logged once, naming it, and gives an
    /// empty clip that keeps the name; a name that would leave the folder is an error.
    AudioClip Get(std::string_view name);
    /// Whether `Get` would find a sound; logs nothing (asset checks report misses themselves).
    bool Exists(std::string_view name) const;
    /// Makes a clip made in code known under its name, in place of any file of that name.
    void Add(const AudioClip& clip);
    /// Drops decoded sound files that nothing but this library holds (a later `Get` decodes the
    /// file again); clips made in code stay. Returns how many.
    std::size_t ReleaseUnused();

    /// A name made of folder names and a file stem: not empty, not absolute, no "..", ".", empty
    /// parts or backslashes.
    static bool IsSafeName(std::string_view name);

private:
    std::optional<std::filesystem::path> FindFile(std::string_view name, bool logRefusal) const;
    AudioClip Load(const std::string& name);

    std::optional<DataFolders> folders_;
    std::map<std::string, AudioClip, std::less<>> clips_;
    std::set<std::string, std::less<>> added_;
};

}  // namespace sl
