/*
 * Holds one shared generator that Current creates and seeds from the clock when the slot is empty;
 * Next and Range draw from it, so their callers advance the same sequence.
 */
#include "online/nrandom.h"

#include <chrono>

#include "platform/scene/run_wide.h"
#include "platform/storage/log.h"

namespace sl {
namespace {
RunWide<std::shared_ptr<NRandom>> current;
constexpr std::uint32_t kNonNegative = 0x7fffffff;
}  // namespace

NRandom& NRandom::Current() {
    if (!*current) {
        *current = std::make_shared<NRandom>();
        (*current)->r.seed(std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    return **current;
}

void NRandom::SetCurrent(std::shared_ptr<NRandom> random) {
    *current = std::move(random);
}

int NRandom::Next() {
    // Clearing the top bit keeps the 32-bit draw non-negative as an int: 0xFFFFFFFF becomes
    // 2147483647.
    return int(Current().r() & kNonNegative);
}

int NRandom::Range(int Max) {
    if (Max == 0) return Next();
    if (Max == -1) return 0;
    // The sign of Max has no effect here: 6 and -6 both give 0 to 5.
    return Next() % Max;
}

void NRandom::Fill(int seed) {
    log::Info("[System]随机数列填充 种子={}", seed);
    r.seed(std::uint32_t(seed));
}

}  // namespace sl
