// The integer parser against a reference written from the rules alone:
// leading spaces; then an optional sign and decimal digits within 32 bits
// signed, or "$", "x", "X", "0x", "0X" and hex digits within 32 bits unsigned,
// taken as a pattern; nothing else.

#include "base/StrToInt.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

int digitValue(char c, int base)
{
    static const std::string_view digits = "0123456789abcdef";
    const char lower = (c >= 'A' && c <= 'F') ? char(c - 'A' + 'a') : c;
    const std::size_t at = digits.find(lower);
    return at != std::string_view::npos && int(at) < base ? int(at) : -1;
}

// The value of a digit string in a base, or nullopt when it is empty, holds
// another character, or exceeds `limit`.
std::optional<std::uint64_t> number(std::string_view digits, int base, std::uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    unsigned __int128 value = 0;
    for (char c : digits) {
        const int d = digitValue(c, base);
        if (d < 0)
            return std::nullopt;
        value = value * unsigned(base) + unsigned(d);
        if (value > limit)
            return std::nullopt;
    }
    return std::uint64_t(value);
}

std::optional<std::int32_t> reference(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.substr(0, prefix.size()) == prefix) {
            const auto value = number(text.substr(prefix.size()), 16, 0xFFFFFFFFu);
            if (!value)
                return std::nullopt;
            return std::int32_t(std::uint32_t(*value));
        }
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const auto value = number(text, 10, negative ? 2147483648u : 2147483647u);
    if (!value)
        return std::nullopt;
    return negative ? std::int32_t(-std::int64_t(*value)) : std::int32_t(*value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int32_t> expected = reference(text);
    try {
        if (Base::strToInt(text) != expected)
            std::abort();
    } catch (const Base::UserError &error) {
        // what() is a C string: compare what comes before any NUL of the text.
        const std::string message = "'" + text + "' is not a valid integer value";
        if (expected || std::string(error.what()) != message.substr(0, message.find('\0')))
            std::abort();
    }
    return 0;
}
