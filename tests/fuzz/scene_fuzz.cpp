// A scene file from outside: built, woken and run for a few frames, as a level would be.
#include <cstddef>
#include <cstdint>

#include "fuzz_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sl::fuzz::FuzzGame& game = sl::fuzz::FuzzGame::Get();
    game.ForgetProgress();
    game.WriteContent("Scenes/FuzzScene.json", sl::fuzz::AsText(data, size));
    game.Play("FuzzScene", 4, 2);
    return 0;
}
