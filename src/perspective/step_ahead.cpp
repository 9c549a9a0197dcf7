/*
 * Doubles a pass's offset storage, from 256 entries up, keeping those written.
 */
#include "perspective/step_ahead.h"

#include <algorithm>

namespace sl {

void StepAhead::Grow(Pass& pass) {
    constexpr std::size_t kFirstRoom = 256;
    pass.offsets.resize(std::max(kFirstRoom, pass.offsets.size() * 2));
}

}  // namespace sl
