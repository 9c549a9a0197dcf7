/*
 * Looks a name up among the clips already held and goes to disk only when it is not there,
 * checking the name before it becomes part of a path. Whatever loading gives is stored, an empty
 * clip included, so a failed sound is not searched for again. Clips added by code share the same
 * map and are also listed apart, which keeps them from being released.
 */
#include "platform/audio/clip_library.h"

#include "platform/audio/sound_file.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"

namespace sl {
namespace {

// Tried in this order: where both files exist, the .ogg is used.
constexpr std::string_view kExtensions[] = {".ogg", ".wav"};

}  // namespace

ClipLibrary::ClipLibrary(const std::filesystem::path& content) {
    // The user folder is never used here; the content folder stands in so nothing gets created.
    if (!content.empty()) folders_.emplace(content, content);
}

bool ClipLibrary::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The end position is included so that a trailing slash shows up: "a/" gives "a" and then an
    // empty part, which is refused, while "a/b" passes.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> ClipLibrary::FindFile(std::string_view name, bool logRefusal) const {
    if (!folders_) return std::nullopt;
    for (std::string_view extension : kExtensions) {
        const std::string relative = std::string(kFolder) + "/" + std::string(name) + std::string(extension);
        const std::filesystem::path candidate = folders_->Content() / relative;
        if (!FileExists(candidate)) continue;
        // Also refuses a symbolic link that leads out of the content folder.
        if (!logRefusal) return candidate;
        return folders_->ResolveContent(relative);
    }
    return std::nullopt;
}

bool ClipLibrary::Exists(std::string_view name) const {
    if (!IsSafeName(name)) return false;
    // A stored miss is an empty clip, so it answers false without touching the disk.
    if (auto it = clips_.find(name); it != clips_.end()) return !it->second.Empty();
    return FindFile(name, false).has_value();
}

void ClipLibrary::Add(const AudioClip& clip) {
    // Replaces a clip already held under the name; whoever plays the old one keeps its samples.
    clips_[clip.Name()] = clip;
    added_.insert(clip.Name());
}

std::size_t ClipLibrary::ReleaseUnused() {
    // Misses keep their entry, so each is still logged once.
    return std::erase_if(clips_, [this](const auto& entry) {
        // A count of 1 is the map's own share, so nobody else holds the samples.
        const auto& data = entry.second.Data();
        return data && data.use_count() == 1 && !added_.contains(entry.first);
    });
}

AudioClip ClipLibrary::Get(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (!IsSafeName(name)) {
        log::Error("refused the sound name {:?}: it must stay inside the {} folder", name, kFolder);
        return AudioClip::Named(std::string(name));
    }
    AudioClip clip = Load(std::string(name));
    clips_.emplace(std::string(name), clip);  // misses too, so each is logged once
    return clip;
}

// Each failure gives an empty clip with the name, so callers have no error to handle.
AudioClip ClipLibrary::Load(const std::string& name) {
    const std::optional<std::filesystem::path> path = FindFile(name, true);
    if (!path) {
        log::Warn("missing sound \"{}\" (no {}/{}.ogg or .wav)", name, kFolder, name);
        return AudioClip::Named(name);
    }
    const std::optional<std::string> bytes = ReadFileBytes(*path);
    if (!bytes) {
        log::Warn("cannot read sound \"{}\" from {}", name, path->string());
        return AudioClip::Named(name);
    }
    std::string error;
    // FindFile yields only the two known extensions, so whatever is not .ogg is .wav.
    const bool ogg = path->extension() == ".ogg";
    std::optional<ClipData> data = ogg ? DecodeOgg(*bytes, &error) : DecodeWav(*bytes, &error);
    if (!data) {
        log::Warn("cannot decode sound \"{}\" ({}): {}", name, path->filename().string(), error);
        return AudioClip::Named(name);
    }
    return AudioClip::FromData(name, std::move(*data));
}

}  // namespace sl
