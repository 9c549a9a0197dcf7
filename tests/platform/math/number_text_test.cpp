/*
 * Checks conversion between numbers and decimal text, independent of the process locale.
 * Formatting is pinned by a table and then tied to parsing by a round trip over random bit
 * patterns. Parsing is strict: the whole text apart from surrounding blanks must be one number in
 * range, or the result is empty. The last test changes the global C locale, and a guard object
 * puts it back.
 */
#include "platform/math/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/math/random.h"

namespace sl {
namespace {

// Plain digits run from 0.0001 up to 1e14; 0.00001 and 1e15 are already written with an exponent,
// which has a sign and at least two digits.
TEST(NumberText, FloatsPrintShortestWithoutExponentForOrdinarySizes) {
    const std::pair<float, const char*> cases[] = {
        {1, "1"},
        {0.5f, "0.5"},
        {-0.1f, "-0.1"},
        {0.3f, "0.3"},
        {1.0f / 3, "0.33333334"},
        {123.456f, "123.456"},
        {100000, "100000"},
        {16777216, "16777216"},
        {1e14f, "100000000000000"},
        {1e15f, "1E+15"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.5e-6f, "1.5E-06"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {0, "0"},
        {-0.0f, "-0"},
        {NAN, "NaN"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(FormatFloat(value), text) << value;
    EXPECT_EQ(FormatInt(-123), "-123");
    EXPECT_EQ(FormatInt(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(NumberText, EveryFloatReadsBackExactly) {
    Random random(11);
    for (int i = 0; i < 200000; ++i) {
        // Reinterpreting 32 random bits reaches both signs and every exponent, including
        // subnormals, which drawing from a numeric range would hardly touch.
        auto value = std::bit_cast<float>(random.NextBits());
        if (!std::isfinite(value)) continue;
        std::string text = FormatFloat(value);
        std::optional<float> back = ParseFloat(text);
        ASSERT_TRUE(back) << text;
        // Bits are compared because == would accept 0 for -0.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(value)) << text;
    }
}

TEST(NumberText, ParseFloatTakesWholeDecimalTextsOnly) {
    const std::pair<const char*, float> good[] = {
        {"1", 1},
        {" 2.5\t", 2.5f},
        {"+3", 3},
        {"-0.5", -0.5f},
        {"1e3", 1000},
        {"1E+15", 1e15f},
        {".5", 0.5f},
        {"5.", 5},
        {"007", 7},
        {"1e-50", 0},
        {"3.4028235E+38", std::numeric_limits<float>::max()},
        {"1e-400", 0},
    };
    for (auto [text, value] : good) {
        std::optional<float> parsed = ParseFloat(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(*parsed, value) << text;
    }
    // A value too small for a float becomes zero but keeps its sign, which the == checks above
    // could not show.
    EXPECT_TRUE(std::signbit(*ParseFloat("-1e-50")));

    for (const char* bad :
         {"",   " ", "1,5", "1.5x", "x1",  "1 2", "0x10",     "--1",  "+-1",   "-+1",   "1e",
          "e5", ".", "-",   "inf",  "nan", "NaN", "Infinity", "1e50", "1e400", "-1e39", "1..2"})
        EXPECT_FALSE(ParseFloat(bad)) << bad;

    EXPECT_TRUE(std::isnan(*ParseFloat("NaN", NonFinite::Accept)));
    EXPECT_EQ(*ParseFloat("-Infinity", NonFinite::Accept), -INFINITY);
    EXPECT_EQ(*ParseFloat(" Infinity ", NonFinite::Accept), INFINITY);
    // Accept admits the written names of infinity and NaN; a number too large for a float is still
    // refused instead of turning into infinity.
    EXPECT_FALSE(ParseFloat("1e50", NonFinite::Accept));
}

TEST(NumberText, ParseIntTakesWholeDecimalTextsInRange) {
    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int before
    // the minus is applied.
    const std::pair<const char*, int> good[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+5", 5},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (auto [text, value] : good) EXPECT_EQ(ParseInt(text), value) << text;
    for (const char* bad :
         {"", "-", "+", "2147483648", "-2147483649", "1.0", "12a", "0x1", "1e3", "+-1", "1 2"})
        EXPECT_FALSE(ParseInt(bad)) << bad;
}

/// Switches the C library's number locale for one scope.
class NumericLocale {
public:
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // returned.
    NumericLocale() : before_(std::setlocale(LC_NUMERIC, nullptr)) {}
    ~NumericLocale() { std::setlocale(LC_NUMERIC, before_.c_str()); }
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;
    // On false the locale is unchanged, so names can be tried in turn.
    bool Use(const char* name) { return std::setlocale(LC_NUMERIC, name) != nullptr; }

private:
    std::string before_;
};

TEST(NumberText, TextsIgnoreALocaleWithADecimalComma) {
    NumericLocale locale;
    bool german = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) german = german || locale.Use(name);
    if (!german) GTEST_SKIP() << "no German locale installed";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(FormatFloat(0.5f), "0.5");
    EXPECT_EQ(FormatFloat(1234567), "1234567");
    EXPECT_EQ(ParseFloat("2.25"), 2.25f);
    EXPECT_FALSE(ParseFloat("2,25"));
}

}  // namespace
}  // namespace sl
