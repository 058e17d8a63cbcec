// The batch's file names against a reference written from the documented
// rules alone: "{n}", "{n:WIDTH}" (WIDTH 1 to 9), "{text}" (the line with "/"
// and control characters as "_", a leading dot as "_", whole UTF-8 characters
// up to 100 bytes); every "{" opens a placeholder and one is needed. A
// template the reference refuses must be a usage error that names it.

#include "cli/BatchName.h"
#include "cli/Options.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

/// The line split into characters: a byte that does not continue one, with
/// the continuation bytes (10xxxxxx) that follow it, as many as its lead
/// bits announce; a continuation byte beyond that is a character alone.
std::vector<std::string> characters(const std::string &line)
{
    std::vector<std::string> out;
    std::size_t wanted = 0;
    for (const char c : line) {
        const unsigned u = static_cast<unsigned char>(c);
        if ((u >> 6) == 2 && !out.empty() && out.back().size() < wanted) {
            out.back() += c;
            continue;
        }
        out.emplace_back(1, c);
        wanted = (u >> 5) == 6 ? 2 : (u >> 4) == 14 ? 3 : (u >> 3) == 30 ? 4 : 1;
    }
    return out;
}

std::string referenceText(const std::string &line)
{
    std::string name;
    for (const std::string &character : characters(line)) {
        if (name.size() + character.size() > 100)
            break;
        name += character;
    }
    for (char &c : name) {
        if (c == '/' || (static_cast<unsigned char>(c) < 32) || c == 127)
            c = '_';
    }
    if (!name.empty() && name[0] == '.')
        name[0] = '_';
    return name;
}

/// The expanded name, or nullopt when the template is to be refused.
std::optional<std::string> reference(const std::string &pattern, long number,
                                     const std::string &line)
{
    static const std::regex placeholder(R"(\{(n|n:[1-9]|text)\})");
    std::string out;
    std::size_t at = 0;
    bool any = false;
    for (std::sregex_iterator match(pattern.begin(), pattern.end(), placeholder), end;
         match != end; ++match) {
        const std::string between = pattern.substr(at, std::size_t(match->position()) - at);
        if (between.find('{') != std::string::npos)
            return std::nullopt;
        out += between;
        const std::string inside = (*match)[1];
        if (inside == "text") {
            out += referenceText(line);
        } else {
            char digits[64];
            std::snprintf(digits, sizeof digits, "%0*ld", inside == "n" ? 1 : inside[2] - '0',
                          number);
            out += digits;
        }
        at = std::size_t(match->position() + match->length());
        any = true;
    }
    if (pattern.find('{', at) != std::string::npos || !any)
        return std::nullopt;
    return out + pattern.substr(at);
}

} // namespace

// Input: eight bytes of line number, one byte of template length, the
// template, then the line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 9)
        return 0;
    std::uint64_t raw = 0;
    std::memcpy(&raw, data, 8);
    const long number = long(raw % std::uint64_t(LONG_MAX)) + 1;
    const std::size_t length = std::min<std::size_t>(data[8], size - 9);
    const std::string pattern(reinterpret_cast<const char *>(data + 9), length);
    const std::string line(reinterpret_cast<const char *>(data + 9 + length), size - 9 - length);
    if (pattern.find('\0') != std::string::npos)
        return 0; // no argument of a command line holds one
    const std::optional<std::string> expected = reference(pattern, number, line);
    try {
        const Cli::BatchName names(pattern);
        if (!expected || names.expand(number, line) != *expected
            || names.numbered() != ((pattern.find("{n}") != std::string::npos
                                     || std::regex_search(pattern, std::regex(R"(\{n:[1-9]\})")))
                                    && pattern.find("{text}") == std::string::npos))
            std::abort();
    } catch (const Cli::UsageError &error) {
        if (expected || std::string(error.what()).find("'" + pattern + "'") == std::string::npos)
            std::abort();
    }
    return 0;
}
