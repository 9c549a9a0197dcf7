#pragma once
/// Where scene objects and components live. A level holds tens of thousands of them and its frame
/// walks them all: taken from large blocks on huge pages, in the order they are made, an object
/// and its components lie together and the walk misses the address cache far less than with
/// the general heap. Freed memory is kept by size for the next ones; it is not given back.
/// Under the address sanitizer everything goes to the general heap, so that misuse is caught.
#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

namespace sl {

/// Blocks of memory handed out by size class, each block on whole huge pages where the system
/// allows. One instance serves the engine's objects; tests make their own.
class ObjectArena {
public:
    static constexpr std::size_t kGrain = 16;
    /// Objects of at least this size start on a cache line.
    static constexpr std::size_t kLine = 64;
    /// Larger objects are rare; they take the general heap.
    static constexpr std::size_t kLargest = 4096;
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;
    static constexpr std::size_t kBlock = 8 * kHugePage;

    ObjectArena() = default;
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;
    ~ObjectArena();

    /// Memory for `size` bytes (at most `kLargest`), aligned to `kGrain`; none when the system has
    /// no more.
    void* Allocate(std::size_t size);
    /// Gives back memory from `Allocate` with the same size.
    void Free(void* memory, std::size_t size) noexcept;
    /// Blocks mapped so far.
    std::size_t BlockCount() const { return blocks_.size(); }

private:
    struct FreeCell {
        FreeCell* next;
    };
    bool Grow();

    std::mutex mutex_;
    std::array<FreeCell*, kLargest / kGrain + 1> free_{};
    char* next_ = nullptr;
    char* end_ = nullptr;
    struct Mapping {
        void* start;
        std::size_t length;
    };
    std::vector<Mapping> blocks_;
};

namespace object_arena {

/// The engine's objects: from the shared arena, or the general heap when sanitizing or too large.
void* Allocate(std::size_t size);
void Free(void* memory, std::size_t size) noexcept;

}  // namespace object_arena
}  // namespace sl
