#pragma once

// Header-only and free of Qt, so that the symbol pipeline and the command-line
// maker parse numbers exactly as the windows do.

#include "base/UserError.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Base {

/// Parses a number typed by the user, with the desktop platform's rules:
/// leading spaces, then either an optional '-' or '+' and decimal digits that
/// fit a signed 32-bit integer, or a hexadecimal number introduced by "$",
/// "x", "X", "0x" or "0X" (no sign) whose value fits 32 bits and is taken as a
/// 32-bit pattern ("$FFFFFFFF" is -1). Nothing may follow the digits.
/// @throws UserError "'<text>' is not a valid integer value"
inline std::int32_t strToInt(std::string_view text)
{
    const auto fail = [text]() -> UserError {
        std::string message = "'";
        message.append(text).append("' is not a valid integer value");
        return UserError(message);
    };
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    std::string_view rest = text.substr(i);

    std::size_t prefix = 0;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X'))
        prefix = 1;
    else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        prefix = 2;

    if (prefix != 0) {
        std::string_view digits = rest.substr(prefix);
        if (digits.empty())
            throw fail();
        std::uint64_t value = 0;
        for (char c : digits) {
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                throw fail();
            value = value * 16 + static_cast<std::uint64_t>(d);
            if (value > 0xFFFFFFFFu)
                throw fail();
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty())
        throw fail();
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9')
            throw fail();
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit)
            throw fail();
    }
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                    : static_cast<std::int32_t>(value);
}

} // namespace Base
