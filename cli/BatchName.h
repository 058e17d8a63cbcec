#pragma once

#include <string>
#include <vector>

namespace Cli {

/// The -o template of a batch: text with the placeholders "{n}" (the line
/// number), "{n:WIDTH}" (the number zero-padded to WIDTH digits, WIDTH from
/// 1 to 9) and "{text}" (the line made safe as one file name: "/" and
/// control characters become "_", as does a leading dot, and it is cut to
/// at most 100 bytes, never inside a UTF-8 character). Every "{" opens a
/// placeholder; at least one is needed.
class BatchName
{
public:
    /// @throws UsageError naming the template: an unknown or unclosed
    ///         placeholder, a width that is not 1 to 9, or no placeholder
    explicit BatchName(const std::string &pattern);

    /// The file name of line `number`.
    std::string expand(long number, const std::string &line) const;

    /// Whether every line number gets a name of its own: {n} or {n:WIDTH}
    /// without {text} (with it, "{n}{text}" makes "123" of line 1 "23" and
    /// of line 12 "3").
    bool numbered() const { return m_numbered && !m_hasText; }

private:
    struct Piece
    {
        enum class Kind { Literal, Number, Text } kind;
        std::string literal;
        int width = 0;
    };

    std::vector<Piece> m_pieces;
    bool m_numbered = false;
    bool m_hasText = false;
};

/// BatchName(pattern).expand(number, line).
std::string batchName(const std::string &pattern, long number, const std::string &line);

} // namespace Cli
