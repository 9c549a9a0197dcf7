#pragma once
/// Controllers and clips by name, each read once a run: Animators/<name>.json and
/// Animations/<name>.json in the content, clips added from code (a model's animations), and clips a
/// provider makes on request. Names come from data files, so they never reach outside their folder.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"

namespace sl {

class AnimationLibrary {
public:
    static constexpr std::string_view kControllerFolder = "Animators";
    static constexpr std::string_view kClipFolder = "Animations";

    /// Asked for safe clip names that no file holds; gives none when it has no such clip either.
    using ClipProvider = std::function<ClipRef(std::string_view name)>;

    /// `content` empty: nothing from files, only what is added.
    explicit AnimationLibrary(std::filesystem::path content);

    /// The controller of that name; none, logged once by name, when it is missing or wrong.
    ControllerRef Controller(std::string_view name);
    /// The clip of that name; none, logged once by name, when it is missing or wrong.
    ClipRef Clip(std::string_view name);
    /// Whether a controller or clip of that name can be had, logging nothing.
    bool HasController(std::string_view name) const;
    bool HasClip(std::string_view name) const;

    void AddController(std::string name, ControllerRef controller);
    void AddClip(std::string name, ClipRef clip);
    /// Reads a controller from text (tests, tools) and keeps it under `name`; none on error.
    ControllerRef AddControllerText(std::string name, std::string_view text);
    ClipRef AddClipText(std::string name, std::string_view text);
    void SetClipProvider(ClipProvider provider) { provider_ = std::move(provider); }

    /// A name of folder names and a file stem: not empty, not absolute, no "..", "." or empty parts,
    /// no backslashes.
    static bool IsSafeName(std::string_view name);

private:
    std::optional<std::filesystem::path> FileOf(std::string_view folder, std::string_view name) const;

    std::filesystem::path content_;
    ClipProvider provider_;
    // A failed name maps to none, so it is logged only the first time.
    std::map<std::string, ControllerRef, std::less<>> controllers_;
    std::map<std::string, ClipRef, std::less<>> clips_;
};

}  // namespace sl
