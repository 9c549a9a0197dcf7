#pragma once
/// What each member of a frame's pass read last frame, by its place in the pass. Thousands of
/// projection objects step one after another, and what each reads (its proxies, their objects,
/// the handle table) lies apart in memory: a member asks for what the member some places after
/// it read last time, so that the waits overlap rather than follow one another. The addresses
/// are hints, never read through: one gone stale costs a wasted fetch and nothing else.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace sl {

class StepAhead {
public:
    /// How many members ahead memory is asked for: far enough for a fetch to arrive, near
    /// enough that the fetches do not crowd out one another.
    static constexpr std::size_t kAhead = 6;
    static constexpr std::size_t kLine = 64;
    /// Marks an offset too large for one entry: the next two hold it.
    static constexpr std::int32_t kFar = std::numeric_limits<std::int32_t>::min();

    /// Starts the next member of the pass of `frame`, whose reads lie around `anchor` (the member
    /// itself), and asks for what the member `kAhead` places later read last frame.
    void Enter(std::int64_t frame, const void* anchor) {
        if (frame != frame_) {
            frame_ = frame;
            std::swap(last_, now_);
            now_.count = 0;
            now_.members.clear();
        }
        const std::size_t place = now_.members.size();
        now_.members.push_back({static_cast<const char*>(anchor), now_.count});
        if (place + kAhead >= last_.members.size()) return;
        const Member& ahead = last_.members[place + kAhead];
        const std::size_t end =
            place + kAhead + 1 < last_.members.size() ? last_.members[place + kAhead + 1].first : last_.count;
        for (std::size_t i = ahead.first; i < end; ++i) {
            std::int64_t offset = last_.offsets[i];
            if (offset == kFar && i + 2 < end) {
                offset = std::int64_t(std::uint64_t(std::uint32_t(last_.offsets[i + 1])) |
                                      std::uint64_t(std::uint32_t(last_.offsets[i + 2])) << 32);
                i += 2;
            }
            __builtin_prefetch(ahead.anchor + offset);
        }
    }

    /// The current member reads at `address`. Called some thirty times for each of thousands of
    /// members: the growing is kept out of line, so that this stays small enough to inline.
    void Add(const void* address) {
        if (!address || now_.members.empty()) return;
        // Kept as four bytes from the anchor, so that the lists, themselves read each frame, take
        // half the memory. A read farther away (the general heap's small lists, such as the walker
        // proxies', lie far from the object arena) takes a marker and its whole offset.
        const std::int64_t offset = reinterpret_cast<std::intptr_t>(address) -
                                    reinterpret_cast<std::intptr_t>(now_.members.back().anchor);
        const bool near = offset > kFar && offset <= std::numeric_limits<std::int32_t>::max();
        if (now_.count + (near ? 1 : 3) > now_.offsets.size()) Grow(now_);
        if (near) {
            now_.offsets[now_.count++] = std::int32_t(offset);
            return;
        }
        now_.offsets[now_.count++] = kFar;
        now_.offsets[now_.count++] = std::int32_t(std::uint32_t(std::uint64_t(offset)));
        now_.offsets[now_.count++] = std::int32_t(std::uint32_t(std::uint64_t(offset) >> 32));
    }
    /// ... and each cache line of the `bytes` from it.
    void AddRange(const void* address, std::size_t bytes) {
        const auto* first = static_cast<const char*>(address);
        const auto skew = reinterpret_cast<std::uintptr_t>(first) % kLine;
        for (std::size_t at = 0; at < bytes + skew; at += kLine) Add(first - skew + at);
    }

private:
    struct Member {
        const char* anchor;
        std::size_t first;  // its first offset
    };
    struct Pass {
        std::vector<std::int32_t> offsets;  // the first `count` are this pass's
        std::size_t count = 0;
        std::vector<Member> members;
    };
    static void Grow(Pass& pass);

    Pass last_, now_;
    std::int64_t frame_ = -1;
};

}  // namespace sl
