#pragma once
/// The unqualified name of a C++ type, taken from the compiler; the default name of a component type.

#include <string_view>

namespace sl {

template <class T>
constexpr std::string_view TypeNameOf() {
    std::string_view pretty = __PRETTY_FUNCTION__;  // "... TypeNameOf() [T = sl::DoorPlate]"
    auto start = pretty.find("T = ") + 4;
    auto end = pretty.find_first_of("];", start);
    std::string_view full = pretty.substr(start, end - start);
    auto colon = full.rfind("::");
    return colon == std::string_view::npos ? full : full.substr(colon + 2);
}

}  // namespace sl
