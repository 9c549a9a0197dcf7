#pragma once
/// Texts the game ships with, read from the content folder by resource name ("Data/BgClips"
/// is the file "Data/BgClips.txt"), never from the player's folder.

#include <optional>
#include <string>
#include <string_view>

namespace sl {

/// None when the name is missing, unsafe or there are no data folders.
std::optional<std::string> ReadBuiltInText(std::string_view name);

}  // namespace sl
