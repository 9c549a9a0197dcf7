#pragma once
/// The preference keys the game writes under fixed names.

#include <string_view>

namespace sl {

/// True for a fixed key of the game's progress, settings or account: a name that an outside
/// identity must never take over as a key of its own.
bool IsGameKey(std::string_view key);

}  // namespace sl
