#pragma once

// Reading and writing the text of an INI (profile) file: "[section]" lines,
// "key=value" lines, everything else kept as it is. Free of Qt and of file
// access, so that the rules can be tested on bytes. Lines end in CR LF, LF or
// a lone CR; a UTF-8 byte-order mark at the start is skipped on reading and
// kept on writing. The text is parsed once, so reading and writing cost time
// in proportion to its size.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Base {

/// Longest value a read gives back, in bytes.
inline constexpr std::size_t MaxProfileValueBytes = 2047;

class ProfileText
{
public:
    explicit ProfileText(std::string content);

    const std::string &content() const { return m_content; }

    /// The value of `key` in `section`, both matched without regard to case
    /// (ASCII); the first such section and key count. The value loses the
    /// blanks around it and then one pair of enclosing quotes (" or '), and
    /// is cut to 2047 bytes (valid UTF-8 without splitting a character).
    /// nullopt when the section or key is absent.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;

    /// Writes each of `entries` (key, value) into `section`: an existing key's
    /// line is replaced in place, a new key is appended after the last
    /// non-blank line of its section, a missing section is appended at the
    /// end of the text. Every other byte stays as it was. New lines end in
    /// "\r\n" when the text already uses it, else in "\n". A value is
    /// written up to its first line break (CR or LF), which a line cannot
    /// hold: what follows would become lines of their own, even sections.
    /// Keys are names: no "=", line break or leading "[".
    void write(std::string_view section,
               const std::vector<std::pair<std::string, std::string>> &entries);

private:
    struct Entry
    {
        std::size_t begin; ///< first byte of the line
        std::size_t end;   ///< one past its last byte before the line break
    };
    struct Section
    {
        std::size_t fillEnd;   ///< end of the last non-blank line (or of the header)
        bool fillHasBreak;     ///< whether a line break follows fillEnd
        std::unordered_map<std::string, Entry> keys; ///< lower-case key: first line
    };

    void parse();

    std::string m_content;
    std::unordered_map<std::string, Section> m_sections; ///< lower-case name: first one
};

/// ProfileText(content).read(section, key).
std::optional<std::string> readProfileString(std::string_view content, std::string_view section,
                                             std::string_view key);

/// ProfileText(content) with write(section, entries) applied.
std::string writeProfileStrings(std::string content, std::string_view section,
                                const std::vector<std::pair<std::string, std::string>> &entries);

/// True when `bytes` are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

} // namespace Base
