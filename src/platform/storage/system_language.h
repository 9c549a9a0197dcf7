#pragma once
/// The device's language, by the names data folders use ("English", "ChineseSimplified"...).

#include <string>

namespace sl {

/// From LC_ALL, then LC_MESSAGES, then LANG. Plain Chinese counts as simplified; no setting, "C",
/// "POSIX" and an unrecognised language count as English.
std::string SystemLanguage();

}  // namespace sl
