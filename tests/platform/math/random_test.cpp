/*
 * Checks that the generator repeats its sequence for a seed and that the values derived from it
 * respect their ranges. Each instance carries its own state, and every draw advances it, so the
 * tests fix the seed and the order of calls. Spread is judged by counting over many draws.
 */
#include "platform/math/random.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace sl {
namespace {

std::vector<std::uint32_t> Draw(Random& random, int count) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(random.NextBits());
    return out;
}

TEST(Random, OneSeedGivesOneSequenceEverywhere) {
    Random a(42);
    Random b(42);
    Random c(43);
    std::vector<std::uint32_t> first = Draw(a, 100);
    EXPECT_EQ(first, Draw(b, 100));
    EXPECT_NE(first, Draw(c, 100));
    // Pinned so that a replay recorded on one build plays the same on another.
    Random pinned(42);
    EXPECT_EQ(Draw(pinned, 3), (std::vector<std::uint32_t>{0x69e85a2au, 0xf843fad0u, 0x0105185fu}));

    a.Reseed(42);
    EXPECT_EQ(first, Draw(a, 100));
}

TEST(Random, DefaultInstanceCanBeReseeded) {
    Random::Default().Reseed(7);
    float first = Random::Default().Value();
    // Moves the sequence on, so the reseed has to undo two draws.
    Random::Default().Range(0, 10);
    Random::Default().Reseed(7);
    EXPECT_EQ(Random::Default().Value(), first);
    EXPECT_EQ(&Random::Default(), &Random::Default());
}

TEST(Random, IntegerRangeExcludesItsTopAndCoversTheRest) {
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = random.Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(random.Range(5, 6), 5);
        ASSERT_EQ(random.Range(5, 5), 5);
        // With the ends reversed the first is still included and the second excluded: 5, 4 or 3.
        int down = random.Range(5, 2);
        ASSERT_TRUE(down > 2 && down <= 5) << down;
        // The span is 4294967295, more than an int can hold, so it cannot be computed in int
        // without overflow.
        int wide = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(wide, std::numeric_limits<int>::max());
    }
}

TEST(Random, FloatsStayInsideTheirInclusiveRange) {
    Random random(2);
    // The extremes start at the opposite ends so that any draw can replace them.
    float low = 1;
    float high = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = random.Value();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 1);
        low = std::min(low, v);
        high = std::max(high, v);
        float r = random.Range(-2.0f, 5.0f);
        ASSERT_GE(r, -2);
        ASSERT_LE(r, 5);
        ASSERT_EQ(random.Range(3.0f, 3.0f), 3);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
}

TEST(Random, SpherePointsLieInsideOrOnTheBall) {
    Random random(3);
    std::array<int, 8> octants{};
    for (int i = 0; i < 4000; ++i) {
        Vec3 in = random.InsideUnitSphere();
        ASSERT_LE(glm::length(in), 1.0f + 1e-6f);
        Vec3 on = random.OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        // Each sign adds one bit of the index: x and z positive with y negative gives 1 + 0 + 4 =
        // 5.
        ++octants[(on.x > 0) + 2 * (on.y > 0) + 4 * (on.z > 0)];
    }
    for (int count : octants) EXPECT_GT(count, 350);  // 500 each on average
}

}  // namespace
}  // namespace sl
