/*
 * Parses an -o template once into literal, number and text pieces, then expands them for each
 * line. safeName makes one file-name component from a line: it replaces '/' and control bytes,
 * replaces a leading dot, and cuts the result to the byte limit without splitting a UTF-8
 * character.
 */
#include "cli/BatchName.h"

#include "cli/Options.h"

namespace Cli {

namespace {

constexpr std::size_t MaxTextNameBytes = 100;

bool continues(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/// The bytes a UTF-8 lead byte announces (1 for what is no lead).
std::size_t announced(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // 0xE2 announces 3 bytes and 0xC3 announces 2; ASCII and continuation bytes give 1.
    return u >= 0xF0 && u < 0xF8 ? 4 : u >= 0xE0 && u < 0xF0 ? 3 : u >= 0xC0 && u < 0xE0 ? 2 : 1;
}

std::string safeName(const std::string &line)
{
    // Keeps one byte past the limit, so the check below can see whether a character runs over it.
    std::string out = line.substr(0, MaxTextNameBytes + 1);
    for (char &c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || u < 0x20 || u == 0x7F)
            c = '_';
    }
    // A leading dot would make a hidden file or the names "." and "..".
    if (!out.empty() && out[0] == '.')
        out[0] = '_';
    if (out.size() > MaxTextNameBytes) {
        // A character that the cut would split goes whole: its lead byte is
        // at most three bytes back, and it announces more bytes than fit.
        std::size_t lead = MaxTextNameBytes;
        // A 3-byte character at 98..100 gives: out[100] and out[99] are continuations, lead stops
        // at 98, and 98 + 3 > 100, so the cut is at 98. If out[100] is ASCII, lead stays 100 and
        // the cut is at 100.
        while (lead > MaxTextNameBytes - 3 && continues(out[lead]))
            --lead;
        const bool splits = lead < MaxTextNameBytes && !continues(out[lead])
                            && lead + announced(out[lead]) > MaxTextNameBytes;
        out.resize(splits ? lead : MaxTextNameBytes);
    }
    return out;
}

} // namespace

BatchName::BatchName(const std::string &pattern)
{
    const auto refuse = [&pattern](const std::string &what, const std::string &hint = {}) {
        return UsageError(what + " in the -o template '" + pattern + "'" + hint);
    };
    bool any = false;
    for (std::size_t i = 0; i < pattern.size();) {
        const std::size_t open = pattern.find('{', i);
        if (open != i) {
            const std::size_t end = open == std::string::npos ? pattern.size() : open;
            m_pieces.push_back({Piece::Kind::Literal, pattern.substr(i, end - i)});
            i = end;
            continue;
        }
        // A '{' found before any '}' means the placeholder was never closed.
        const std::size_t close = pattern.find_first_of("{}", open + 1);
        if (close == std::string::npos || pattern[close] == '{')
            throw refuse("unclosed placeholder");
        const std::string inside = pattern.substr(open + 1, close - open - 1);
        i = close + 1;
        any = true;
        if (inside == "text") {
            m_pieces.push_back({Piece::Kind::Text, {}});
            m_hasText = true;
        } else if (inside == "n") {
            // A width of 0 means no padding.
            m_pieces.push_back({Piece::Kind::Number, {}, 0});
            m_numbered = true;
        } else if (inside.rfind("n:", 0) == 0) {
            const std::string width = inside.substr(2);
            if (width.size() != 1 || width[0] < '1' || width[0] > '9')
                throw refuse("{n:" + width + "}", ": the width is a digit from 1 to 9");
            m_pieces.push_back({Piece::Kind::Number, {}, width[0] - '0'});
            m_numbered = true;
        } else {
            throw refuse("unknown placeholder {" + inside + "}", ": use {n}, {n:WIDTH} or {text}");
        }
    }
    // A template without placeholders would give every line the same name.
    if (!any)
        throw refuse("--batch needs {n}, {n:WIDTH} or {text}");
}

std::string BatchName::expand(long number, const std::string &line) const
{
    std::string out;
    for (const Piece &piece : m_pieces) {
        switch (piece.kind) {
        case Piece::Kind::Literal:
            out += piece.literal;
            break;
        case Piece::Kind::Text:
            out += safeName(line);
            break;
        case Piece::Kind::Number: {
            const std::string digits = std::to_string(number);
            // Pads only: width 3 turns 7 into "007" and leaves 1234 as "1234".
            if (digits.size() < std::size_t(piece.width))
                out.append(std::size_t(piece.width) - digits.size(), '0');
            out += digits;
            break;
        }
        }
    }
    return out;
}

std::string batchName(const std::string &pattern, long number, const std::string &line)
{
    // Parses the template anew on each call.
    return BatchName(pattern).expand(number, line);
}

} // namespace Cli
