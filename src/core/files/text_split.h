#pragma once
/// Splitting the data text files: pieces between separators, empty ones included, as the files'
/// formats count them.

#include <string>
#include <string_view>
#include <vector>

namespace sl {

/// "a|b|" gives "a", "b", "".
std::vector<std::string_view> SplitText(std::string_view text, char separator);
/// The text without any carriage return.
std::string WithoutCarriageReturns(std::string_view text);

}  // namespace sl
