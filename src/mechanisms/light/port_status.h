#pragma once
/// The link state of a light port, stored by number in the level state.

#include <string_view>
#include <utility>

#include "platform/scene/field_codec.h"

namespace sl {

enum ePortStatus : int { EPS_UNLINK = 0, EPS_LINKING = 1, EPS_LINKED = 2 };

template <>
struct EnumNames<ePortStatus> {
    static constexpr std::pair<std::string_view, ePortStatus> kNames[] = {
        {"EPS_UNLINK", EPS_UNLINK}, {"EPS_LINKING", EPS_LINKING}, {"EPS_LINKED", EPS_LINKED}};
};

}  // namespace sl
