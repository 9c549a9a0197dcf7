// A dialogue file from outside, read by a list, a tree and a timeline dialogue that the player
// walks into and continues.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_game.h"

namespace {
constexpr const char* kFolder = "Data/English/Dialogues/Level_17/";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sl::fuzz::FuzzGame& game = sl::fuzz::FuzzGame::Get({"tests/playthroughs/dialogue"});
    game.ForgetProgress();
    for (const char* file : {"Greeting.txt", "Sign.txt", "Memory.txt"})
        game.WriteContent(std::string(kFolder) + file, sl::fuzz::AsText(data, size));
    game.Play("Level_17", 420, 4, "Right");
    return 0;
}
