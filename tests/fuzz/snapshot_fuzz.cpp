// A checkpoint snapshot from outside: its lines restored into the store as the saved-checkpoint
// menu restores them, then the level it names (or the first) woken over those stored values.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/files/text_split.h"
#include "fuzz_game.h"
#include "ui/checkpoints_menu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sl::fuzz::FuzzGame& game = sl::fuzz::FuzzGame::Get();
    game.ForgetProgress();
    std::vector<std::string> lines;
    for (std::string_view line : sl::SplitText(sl::fuzz::AsText(data, size), '\n')) lines.emplace_back(line);
    const std::optional<std::string> scene = sl::CheckpointsMenu::KnownSceneName(lines);
    sl::CheckpointsMenu::ParseCheckpoint(lines);
    game.Play(scene ? *scene : "Level_0", 6);
    return 0;
}
