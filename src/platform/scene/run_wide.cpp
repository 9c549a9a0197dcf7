#include "platform/scene/run_wide.h"

#include <vector>

#include "platform/math/random.h"

namespace sl {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void detail::RegisterRunWideReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void ResetRunWideState() {
    for (auto& reset : Resets()) reset();
    // The game's generator lives below this layer, so it cannot be a RunWide itself.
    Random::Default().Reseed(Random::kDefaultSeed);
}

}  // namespace sl
