#pragma once
/// The order in which the game sorts object names: language-aware (root collation), so that case
/// and accents weigh less than letters ("a" < "B" < "c") and digits compare one by one
/// ("Item10" < "Item2").

#include <string_view>

namespace sl {

/// Negative, zero or positive as UTF-8 name `a` sorts before, with or after `b`. Names that the
/// collation holds equal (such as composed and decomposed accents) are ordered by their bytes,
/// so only identical names compare equal and a sort gives the same order whatever the input order.
int CompareNames(std::string_view a, std::string_view b);

/// Strict ordering by CompareNames, for sorts and ordered containers.
struct NameLess {
    bool operator()(std::string_view a, std::string_view b) const { return CompareNames(a, b) < 0; }
};

}  // namespace sl
