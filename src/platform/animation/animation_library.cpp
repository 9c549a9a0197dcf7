/*
 * Resolves controller and clip names to loaded objects and remembers each answer, failures
 * included, in one map per kind. A lookup tries the map first, then a JSON file below the content
 * folder; for clips a provider comes last. Reading a controller is given a callback into Clip, so
 * one controller lookup can fill both maps. Entries added from code land in the same maps and
 * therefore win over files.
 */
#include "platform/animation/animation_library.h"

#include "platform/animation/clip_file.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"

namespace sl {

AnimationLibrary::AnimationLibrary(std::filesystem::path content) : content_(std::move(content)) {}

// Checks the parts between slashes one by one: "Hero/Run" passes as "Hero" and "Run", while
// "Hero//Run" and "Hero/../Run" fail.
bool AnimationLibrary::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The bound is <= so that a trailing slash still yields one last, empty part: for "Run/" start
    // becomes 4, equal to the size, and the name is refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> AnimationLibrary::FileOf(std::string_view folder,
                                                              std::string_view name) const {
    if (content_.empty() || !IsSafeName(name)) return std::nullopt;
    std::filesystem::path path = content_ / folder / (std::string(name) + ".json");
    if (!FileExists(path)) return std::nullopt;
    return path;
}

// A cached entry decides alone, so a name whose load failed stays false even if its file appears
// later, until a controller is added under it.
bool AnimationLibrary::HasController(std::string_view name) const {
    auto it = controllers_.find(name);
    if (it != controllers_.end()) return it->second != nullptr;
    return FileOf(kControllerFolder, name).has_value();
}

bool AnimationLibrary::HasClip(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second != nullptr;
    // The provider's answer is only tested here, not kept; a later Clip call asks it again.
    return FileOf(kClipFolder, name).has_value() || (provider_ && IsSafeName(name) && provider_(name));
}

ControllerRef AnimationLibrary::Controller(std::string_view name) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    ControllerRef controller;
    const std::string label = std::string(kControllerFolder) + "/" + std::string(name) + ".json";
    if (!IsSafeName(name)) {
        log::Error("animator controller \"{}\": the name may not leave its folder", name);
    } else if (auto path = FileOf(kControllerFolder, name)) {
        if (auto text = ReadTextFile(*path)) {
            controller = AnimatorController::Read(*text, label, std::string(name),
                                                  [this](std::string_view clip) { return Clip(clip); });
        }
    } else {
        log::Error("{}: no such animator controller", label);
    }
    controllers_.emplace(std::string(name), controller);
    return controller;
}

ClipRef AnimationLibrary::Clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    ClipRef clip;
    const std::string label = std::string(kClipFolder) + "/" + std::string(name) + ".json";
    // The provider never sees a name the files would refuse.
    if (!IsSafeName(name)) {
        log::Error("animation clip \"{}\": the name may not leave its folder", name);
    } else if (auto path = FileOf(kClipFolder, name)) {
        if (auto text = ReadTextFile(*path)) clip = ReadClipText(*text, label, std::string(name));
    } else if (ClipRef provided = provider_ ? provider_(name) : nullptr) {
        clip = provided;
    } else {
        log::Error("{}: no such animation clip{}", label,
                   provider_ ? ", nor a model's clip of that name" : "");
    }
    clips_.emplace(std::string(name), clip);
    return clip;
}

void AnimationLibrary::AddController(std::string name, ControllerRef controller) {
    controllers_[std::move(name)] = std::move(controller);
}

// Overwrites an earlier entry, a remembered failure included. Adding none makes later lookups
// return none without a log line.
void AnimationLibrary::AddClip(std::string name, ClipRef clip) {
    clips_[std::move(name)] = std::move(clip);
}

// The name also serves as the label given to the reader. A failed read stores nothing, so an
// earlier entry under that name stays in use.
ControllerRef AnimationLibrary::AddControllerText(std::string name, std::string_view text) {
    ControllerRef controller =
        AnimatorController::Read(text, name, name, [this](std::string_view clip) { return Clip(clip); });
    if (controller) AddController(std::move(name), controller);
    return controller;
}

ClipRef AnimationLibrary::AddClipText(std::string name, std::string_view text) {
    ClipRef clip = ReadClipText(text, name, name);
    if (clip) AddClip(std::move(name), clip);
    return clip;
}

}  // namespace sl
