#pragma once
/// A fuzz input's bytes as text, for targets that need no game.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sl::fuzz {

/// The input as text, whatever its bytes.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace sl::fuzz
