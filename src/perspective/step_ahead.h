#pragma once
/// What each member of a frame's pass read last frame, by its place in the pass. Thousands of
/// projection objects step one after another, and what each reads (its proxies, their objects,
/// the handle table) lies apart in memory: a member asks for what the member some places after
/// it read last time, so that the waits overlap rather than follow one another. The addresses
/// are hints, never read through: one gone stale costs a wasted fetch and nothing else.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace sl {

class StepAhead {
public:
    /// How many members ahead memory is asked for: far enough for a fetch to arrive, near
    /// enough that the fetches do not crowd out one another.
    static constexpr std::size_t kAhead = 6;
    static constexpr std::size_t kLine = 64;

    /// Starts the next member of the pass of `frame`, and asks for what the member `kAhead`
    /// places later read last frame.
    void Enter(std::int64_t frame) {
        if (frame != frame_) {
            frame_ = frame;
            std::swap(last_, now_);
            now_.count = 0;
            now_.starts.clear();
        }
        const std::size_t place = now_.starts.size();
        now_.starts.push_back(now_.count);
        if (place + kAhead >= last_.starts.size()) return;
        const std::size_t end =
            place + kAhead + 1 < last_.starts.size() ? last_.starts[place + kAhead + 1] : last_.count;
        for (std::size_t i = last_.starts[place + kAhead]; i < end; ++i)
            __builtin_prefetch(last_.addresses[i]);
    }

    /// The current member reads at `address`. Called some thirty times for each of thousands of
    /// members: the growing is kept out of line, so that this stays small enough to inline.
    void Add(const void* address) {
        if (!address || now_.starts.empty()) return;
        if (now_.count == now_.addresses.size()) Grow(now_);
        now_.addresses[now_.count++] = address;
    }
    /// ... and each cache line of the `bytes` from it.
    void AddRange(const void* address, std::size_t bytes) {
        const auto* first = static_cast<const char*>(address);
        const auto skew = reinterpret_cast<std::uintptr_t>(first) % kLine;
        for (std::size_t at = 0; at < bytes + skew; at += kLine) Add(first - skew + at);
    }

private:
    struct Pass {
        std::vector<const void*> addresses;  // the first `count` are this pass's
        std::size_t count = 0;
        std::vector<std::size_t> starts;  // each member's first address
    };
    static void Grow(Pass& pass);

    Pass last_, now_;
    std::int64_t frame_ = -1;
};

}  // namespace sl
