#pragma once
/// Seedable pseudo-random numbers, the same sequence for a seed on every machine and build.

#include <array>
#include <cstdint>

#include "platform/math/types.h"

namespace sl {

/// A small fast generator (xoshiro128**). Instances are independent; `Default()` is the one the
/// game draws from, reseeded when the engine resets so that one seed gives one run. Main thread only.
class Random {
public:
    static constexpr std::uint64_t kDefaultSeed = 0x5eed;

    explicit Random(std::uint64_t seed = kDefaultSeed);
    /// The process-wide generator.
    static Random& Default();

    /// Restarts the sequence of `seed`.
    void Reseed(std::uint64_t seed);
    /// The next 32 random bits.
    std::uint32_t NextBits();
    /// In [0, 1], both ends included.
    float Value();
    /// In [min, max], both ends included (either order).
    float Range(float min, float max);
    /// In [min, max): the top is excluded; `min` when they are equal. With max below min the
    /// range counts down: (max, min].
    int Range(int min, int max);
    /// A point inside the unit ball, evenly spread through its volume.
    Vec3 InsideUnitSphere();
    /// A unit vector, evenly spread over the sphere.
    Vec3 OnUnitSphere();

private:
    /// Evenly in [0, bound); bound must be above 0.
    std::uint32_t Below(std::uint32_t bound);

    std::array<std::uint32_t, 4> state_{};
};

}  // namespace sl
