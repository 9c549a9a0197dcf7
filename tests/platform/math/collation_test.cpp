#include "platform/math/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sl {
namespace {

TEST(Collation, OrdersNamesByLettersBeforeCase) {
    const std::pair<const char*, const char*> before[] = {
        {"a", "B"},           // letters first, case second
        {"B", "c"},           //
        {"apple", "Apple"},   // same letters: lower case first
        {"Apple", "banana"},  // case never outweighs a letter
        {"Item10", "Item2"},  // digit by digit, not by value
        {"Item2", "Item2a"},  // a prefix first
        {"CheckPoint", "Checkpoint1"},
        {"TDoorfalse0", "TDoorfalse0.5"},
        {"e", "\xc3\xa9"},  // accents weigh less than letters: e < é < f
        {"\xc3\xa9", "f"},
    };
    for (auto [a, b] : before) {
        EXPECT_LT(CompareNames(a, b), 0) << a << " < " << b;
        EXPECT_GT(CompareNames(b, a), 0) << b << " > " << a;
    }
    EXPECT_EQ(CompareNames("Ledge", "Ledge"), 0);
    EXPECT_EQ(CompareNames("", ""), 0);
    EXPECT_LT(CompareNames("", "a"), 0);
}

TEST(Collation, SortingGivesOneOrderWhateverTheInputOrder) {
    std::vector<std::string> names = {"c", "Item2", "B", "a", "Item10", "e\xcc\x81", "\xc3\xa9", "A"};
    std::vector<std::string> reversed(names.rbegin(), names.rend());
    std::sort(names.begin(), names.end(), NameLess());
    std::sort(reversed.begin(), reversed.end(), NameLess());
    EXPECT_EQ(names, reversed);
    EXPECT_EQ(names[0], "a");
    EXPECT_EQ(names[1], "A");
    EXPECT_EQ(names[2], "B");
    // Composed and decomposed é collate alike; their bytes still settle which comes first.
    EXPECT_NE(CompareNames("e\xcc\x81", "\xc3\xa9"), 0);
    EXPECT_EQ(names.back(), "Item2");
}

}  // namespace
}  // namespace sl
