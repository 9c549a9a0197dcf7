#pragma once
/// A real game for fuzz targets: set up once per process over a scratch copy of the shipped
/// content (plus the folders a target lays over it), run on a virtual clock with loopback sound.
/// Each input writes its files into the scratch content and loads a scene, as a player's data
/// would arrive.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_setup.h"
#include "fuzz_text.h"

namespace sl::fuzz {

class FuzzGame {
public:
    static constexpr double kFrameSeconds = 1.0 / 30.0;

    /// The game, made at the first call with `overlays` (folders of the source tree) laid over
    /// the shipped content.
    static FuzzGame& Get(const std::vector<std::string>& overlays = {});

    /// Writes `bytes` to `relative` in the scratch content.
    void WriteContent(const std::string& relative, std::string_view bytes);
    /// Loads `scene` and runs `frames` frames; every `pressEvery` frames a continue key goes down
    /// and up, so dialogues and panels move on, and `heldKey` (when given) is held throughout.
    void Play(const std::string& scene, int frames, int pressEvery = 0, const char* heldKey = nullptr);
    /// Back to an empty store, so one input cannot steer the next.
    void ForgetProgress();

    Game& GetGame() { return *game_; }
    const std::filesystem::path& Content() const { return content_; }

private:
    explicit FuzzGame(const std::vector<std::string>& overlays);
    std::filesystem::path root_, content_;
    std::unique_ptr<Game> game_;
};

}  // namespace sl::fuzz
