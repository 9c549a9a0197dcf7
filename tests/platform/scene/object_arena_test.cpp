/*
 * Checks that ObjectArena returns aligned pieces that do not overlap, reuses a freed piece within
 * its size class and adds a block when one is full. Memory is given back together with its size,
 * and a request above kLargest yields null.
 */
#include "platform/scene/object_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace sl {
namespace {

TEST(ObjectArenaTest, HandsOutAlignedSeparateMemoryBySize) {
    ObjectArena arena;
    struct Piece {
        char* at;
        std::size_t size;
    };
    std::vector<Piece> pieces;
    for (std::size_t size :
         {std::size_t(0), std::size_t(1), std::size_t(16), std::size_t(17), std::size_t(50), std::size_t(16),
          std::size_t(320), std::size_t(576), ObjectArena::kLargest}) {
        // Several pieces of each size lie next to each other, and 16 returns after larger sizes,
        // so alignment is tested from varying positions.
        for (int i = 0; i < 3; ++i) {
            auto* at = static_cast<char*>(arena.Allocate(size));
            ASSERT_NE(at, nullptr) << size;
            // A piece of a cache line or more starts on one, whatever came before it.
            const std::size_t rounded =
                (size + ObjectArena::kGrain - 1) / ObjectArena::kGrain * ObjectArena::kGrain;
            // Size 0 rounds to 0 and so only needs kGrain alignment, yet it must still get a real
            // address.
            const std::size_t align =
                rounded >= ObjectArena::kLine ? ObjectArena::kLine : ObjectArena::kGrain;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % align, 0u) << size;
            // Fills the piece with its own index. There are 27 pieces, so the values differ and
            // fit a char. They are checked only after the last allocation, which also catches a
            // later piece written over an earlier one.
            std::memset(at, int(pieces.size()), size);
            pieces.push_back({at, size});
        }
    }
    // Every piece still holds what was written into it: none overlaps another.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t b = 0; b < pieces[i].size; ++b) ASSERT_EQ(pieces[i].at[b], char(i)) << i;
    }
    EXPECT_EQ(arena.Allocate(ObjectArena::kLargest + 1), nullptr) << "larger objects take the general heap";
}

TEST(ObjectArenaTest, ReusesFreedMemoryForTheSameSizeOnly) {
    ObjectArena arena;
    void* small = arena.Allocate(40);
    void* large = arena.Allocate(300);
    arena.Free(small, 40);
    // The freed 40-byte piece is the tempting candidate here, but it is too small for 300 bytes
    // and must stay available for its own class.
    EXPECT_NE(arena.Allocate(300), small) << "another size class";
    EXPECT_EQ(arena.Allocate(33), small) << "33 and 40 bytes share a class";
    arena.Free(large, 300);
    EXPECT_EQ(arena.Allocate(300), large);
}

TEST(ObjectArenaTest, GrowsByWholeBlocks) {
    ObjectArena arena;
    std::set<void*> seen;
    // Ten more pieces than can fit in one block, which forces exactly one further block.
    const std::size_t count = ObjectArena::kBlock / ObjectArena::kLargest + 10;
    for (std::size_t i = 0; i < count; ++i) {
        auto* at = static_cast<char*>(arena.Allocate(ObjectArena::kLargest));
        ASSERT_NE(at, nullptr);
        // Touching the first and last byte shows that the whole piece is usable, including the one
        // at the end of a block.
        at[0] = 1;
        at[ObjectArena::kLargest - 1] = 2;
        EXPECT_TRUE(seen.insert(at).second);
    }
    EXPECT_EQ(arena.BlockCount(), 2u);
}

}  // namespace
}  // namespace sl
