#pragma once
/// A shared pseudo-random source for the main thread, seeded from the clock unless filled.

#include <cstdint>
#include <memory>
#include <random>

namespace sl {

class NRandom {
public:
    /// The shared instance, made at first use.
    static NRandom& Current();
    static void SetCurrent(std::shared_ptr<NRandom> random);
    /// A non-negative integer.
    static int Next();
    static int Next99() { return Next() % 100; }
    /// Next modulo `Max`; unreduced for 0, always 0 for -1.
    static int Range(int Max);
    /// Makes this instance's sequence repeat for `seed`.
    void Fill(int seed);

private:
    std::mt19937 r{std::random_device{}()};
};

}  // namespace sl
