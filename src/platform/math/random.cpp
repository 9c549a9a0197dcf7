/*
 * Shapes floats, bounded ints and points from a single stream of 32-bit draws. Reseed fills the
 * four-word state and NextBits advances it one step. Callers of one generator share its sequence,
 * so adding or reordering draws changes what comes later.
 */
#include "platform/math/random.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace sl {
namespace {

/// Values drawn from 24 bits: every one is an exact float.
constexpr int kValueBits = 24;
// Dividing by 2^24 - 1 rather than 2^24 lets the largest draw, 16777215, become exactly 1.
constexpr float kValueScale = 1.0f / static_cast<float>((1u << kValueBits) - 1);

/// Spreads a 64-bit seed over the state; consecutive seeds give unrelated states.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

Random::Random(std::uint64_t seed) {
    Reseed(seed);
}

Random& Random::Default() {
    static Random generator;
    return generator;
}

void Random::Reseed(std::uint64_t seed) {
    std::uint64_t a = SplitMix(seed);
    std::uint64_t b = SplitMix(seed);
    state_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
              static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    // The all-zero state would repeat zero for ever.
    if (state_ == std::array<std::uint32_t, 4>{}) state_[0] = 1;
}

std::uint32_t Random::NextBits() {
    // The result and t must be taken before the state is mixed; the updates below read one
    // another's results, so their order matters too.
    std::uint32_t result = std::rotl(state_[1] * 5, 7) * 9;
    std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = std::rotl(state_[3], 11);
    return result;
}

float Random::Value() {
    return static_cast<float>(NextBits() >> (32 - kValueBits)) * kValueScale;
}

float Random::Range(float min, float max) {
    float value = min + (max - min) * Value();
    // Rounding may step just outside the ends.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
    // The widest span, 4294967295, overflows int. Range(5, 2) has span -3, and Below(3) takes 0 to
    // 2 off 5, giving 5, 4 or 3.
    std::int64_t span = static_cast<std::int64_t>(max) - min;
    if (span == 0) return min;
    if (span > 0)
        return static_cast<int>(min + static_cast<std::int64_t>(Below(static_cast<std::uint32_t>(span))));
    return static_cast<int>(min - static_cast<std::int64_t>(Below(static_cast<std::uint32_t>(-span))));
}

std::uint32_t Random::Below(std::uint32_t bound) {
    // Multiply-and-shift, rejecting the few products that would favour low results.
    std::uint64_t product = static_cast<std::uint64_t>(NextBits()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        // This is 2^32 mod bound in 32-bit arithmetic. For bound 3 it is 1, so only a draw of 0 is
        // redone and each result keeps 1431655765 draws.
        std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextBits()) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

Vec3 Random::InsideUnitSphere() {
    // About 52% of the cube lies inside the ball, so the number of draws used varies from call to
    // call.
    for (;;) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    // Slices of equal height hold equal areas of a sphere, so an even z spreads points evenly.
    float z = Range(-1.0f, 1.0f);
    float turn = Range(0.0f, 2.0f * kPi);
    float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(turn), ring * std::sin(turn), z};
}

}  // namespace sl
