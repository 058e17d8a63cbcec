/*
 * Checks that strToInt reads decimal and hexadecimal text into a 32-bit signed value, and that it
 * throws Base::UserError with a fixed message when it rejects the text.
 */
#include "base/StrToInt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using Base::strToInt;

namespace {

// parse turns the exception into nullopt and checks that the message quotes the input exactly, so
// every rejected case also tests the message.
std::optional<std::int32_t> parse(const std::string &text)
{
    try {
        return strToInt(text);
    } catch (const Base::UserError &error) {
        EXPECT_EQ(error.what(), "'" + text + "' is not a valid integer value");
        return std::nullopt;
    }
}

} // namespace

TEST(StrToIntTest, FollowsThePlatformRules)
{
    struct Case { const char *text; std::optional<std::int32_t> value; };
    // Hexadecimal text read through "$", "x" or "0x" is taken as a 32-bit pattern, so "$FFFFFFFF"
    // gives -1. Leading spaces are allowed, but a sign before a hex prefix, a trailing blank and a
    // leading tab are rejected.
    const Case cases[] = {
        {"8", 8}, {"0", 0}, {"007", 7}, {"+12", 12}, {"-12", -12}, {"-0", 0},
        {"   42", 42}, {" -5", -5},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$10", 16}, {"x1f", 31}, {"X1F", 31}, {"0x7fffffff", 2147483647}, {"0XaB", 171},
        {"$FFFFFFFF", -1}, {"0x80000000", -2147483647 - 1}, {"  $0000000010", 16},
        {"$100000000", std::nullopt}, {"-$10", std::nullopt}, {"+0x10", std::nullopt},
        {"$", std::nullopt}, {"0x", std::nullopt}, {"$G", std::nullopt},
        {"", std::nullopt}, {" ", std::nullopt}, {"8 ", std::nullopt}, {"\t8", std::nullopt},
        {"-", std::nullopt}, {"+", std::nullopt}, {"+-1", std::nullopt}, {"1.5", std::nullopt},
        {"1e3", std::nullopt}, {"x", std::nullopt}, {"12abc", std::nullopt},
        {"٣", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(parse(c.text), c.value);
    }
}
