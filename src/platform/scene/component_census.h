#pragma once
/// A count of components joining objects, so that what was learnt of an object's components can
/// be kept until the count moves: nothing leaves an object but by destruction.

#include <cstdint>

namespace sl {

/// Bumped each time a component joins an object; it never goes back.
inline std::uint64_t& ComponentsJoined() {
    static std::uint64_t joined = 0;
    return joined;
}

}  // namespace sl
