#include "platform/scene/object_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SL_ARENA_OFF 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SL_ARENA_OFF 1
#endif

namespace sl {

ObjectArena::~ObjectArena() {
    for (const Mapping& m : blocks_) munmap(m.start, m.length);
}

void* ObjectArena::Allocate(std::size_t size) {
    const std::size_t cls = (std::max<std::size_t>(size, 1) + kGrain - 1) / kGrain;
    if (cls >= free_.size()) return nullptr;
    std::lock_guard lock(mutex_);
    if (FreeCell* cell = free_[cls]) {
        free_[cls] = cell->next;
        return cell;
    }
    const std::size_t bytes = cls * kGrain;
    // What a pass reads of an object lies at its start: beginning on a cache line, that costs
    // one line rather than two.
    const std::size_t align = bytes >= kLine ? kLine : kGrain;
    auto padding = [&] { return (align - reinterpret_cast<std::uintptr_t>(next_) % align) % align; };
    if (std::size_t(end_ - next_) < padding() + bytes && !Grow()) return nullptr;
    void* memory = next_ + padding();
    next_ = static_cast<char*>(memory) + bytes;
    return memory;
}

void ObjectArena::Free(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    const std::size_t cls = (std::max<std::size_t>(size, 1) + kGrain - 1) / kGrain;
    std::lock_guard lock(mutex_);
    auto* cell = static_cast<FreeCell*>(memory);
    cell->next = free_[cls];
    free_[cls] = cell;
}

bool ObjectArena::Grow() {
    // Over-map by a huge page so that the block can start on one.
    const std::size_t length = kBlock + kHugePage;
    void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return false;
    blocks_.push_back({mapped, length});
    // Step forward within the mapping rather than casting an address back to a pointer.
    const std::size_t misalign = reinterpret_cast<std::uintptr_t>(mapped) % kHugePage;
    char* aligned = static_cast<char*>(mapped) + (misalign ? kHugePage - misalign : 0);
    madvise(aligned, kBlock, MADV_HUGEPAGE);  // a hint: fine if refused
    next_ = aligned;
    end_ = next_ + kBlock;
    return true;
}

namespace object_arena {
namespace {

#ifndef SL_ARENA_OFF
ObjectArena& Shared() {
    static ObjectArena* arena = new ObjectArena;  // outlives every static that frees objects at exit
    return *arena;
}
#endif

}  // namespace

void* Allocate(std::size_t size) {
#ifndef SL_ARENA_OFF
    if (size <= ObjectArena::kLargest) {
        if (void* memory = Shared().Allocate(size)) return memory;
        throw std::bad_alloc();
    }
#endif
    return ::operator new(size);
}

void Free(void* memory, std::size_t size) noexcept {
    if (!memory) return;
#ifndef SL_ARENA_OFF
    if (size <= ObjectArena::kLargest) {
        Shared().Free(memory, size);
        return;
    }
#endif
    ::operator delete(memory);
}

}  // namespace object_arena
}  // namespace sl
