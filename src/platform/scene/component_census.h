#pragma once
/// Counts of changes to objects, so that what was learnt of them can be kept until a count moves:
/// nothing leaves an object but by destruction, and layers change seldom.

#include <cstdint>

namespace sl {

/// Bumped each time a component joins an object; it never goes back.
inline std::uint64_t& ComponentsJoined() {
    static std::uint64_t joined = 0;
    return joined;
}

/// Bumped each time an object's layer changes; it never goes back.
inline std::uint64_t& LayersChanged() {
    static std::uint64_t changed = 0;
    return changed;
}

}  // namespace sl
