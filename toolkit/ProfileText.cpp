/*
 * Splits the profile text into Line records by byte offset, finds a section's span of lines, and
 * reads or rewrites "key=value" lines within it. Every search works on the raw bytes, so any text
 * outside the lines written is kept byte for byte.
 */
#include "toolkit/ProfileText.h"

namespace Toolkit {

namespace {

// end leaves out the '\r' of a CRLF break, so next - end is 2 for "\r\n", 1 for "\n" and 0 on a
// last line with no break.
struct Line
{
    std::size_t begin;  ///< first byte of the line
    std::size_t end;    ///< one past its last byte before the line break
    std::size_t next;   ///< first byte of the following line
};

std::vector<Line> splitLines(std::string_view content)
{
    std::vector<Line> lines;
    std::size_t begin = 0;
    // Empty content gives no lines, and a final newline adds no empty last line: "a\nb" gives
    // {0,1,2} and {2,3,3}.
    while (begin < content.size()) {
        std::size_t newline = content.find('\n', begin);
        const std::size_t next = newline == std::string_view::npos ? content.size() : newline + 1;
        std::size_t end = newline == std::string_view::npos ? content.size() : newline;
        if (end > begin && content[end - 1] == '\r')
            --end;
        lines.push_back({begin, end, next});
        begin = next;
    }
    return lines;
}

bool isBlank(char c)
{
    // '\r' counts as blank, so a stray carriage return at a line's edge is trimmed like a space.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Only ASCII A-Z are folded; every other byte, UTF-8 included, must match exactly.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

/// The name of a "[section]" line, or nullopt for any other line.
std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    // Text after the first ']' is ignored, and without ']' the rest of the line is the name: "[
    // Main ] x" gives "Main".
    const std::size_t close = line.find(']');
    return trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos
                                                                : close - 1));
}

/// The key of a "key=value" line, or nullopt for a line without "=".
std::optional<std::string_view> keyName(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    // The key ends at the first '=', so the value may contain further '=' signs.
    return trim(line.substr(0, equals));
}

/// The lines of the first section of that name: [first, last) indexes of its
/// entry lines, and the index of its header line.
struct SectionSpan
{
    std::size_t header;
    std::size_t first;
    std::size_t last;
};

std::optional<SectionSpan> findSection(std::string_view content, const std::vector<Line> &lines,
                                       std::string_view section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(content.substr(lines[i].begin, lines[i].end - lines[i].begin));
        if (!name || !sameName(*name, section))
            continue;
        // The span runs to the next header or the end, and includes blank and comment lines.
        std::size_t last = i + 1;
        while (last < lines.size()
               && !sectionName(content.substr(lines[last].begin,
                                              lines[last].end - lines[last].begin)))
            ++last;
        // Only the first section of that name is returned; later ones with the same name are never
        // read or written.
        return SectionSpan{i, i + 1, last};
    }
    return std::nullopt;
}

std::string_view lineText(std::string_view content, const Line &line)
{
    return content.substr(line.begin, line.end - line.begin);
}

std::size_t utf8CutPoint(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    std::size_t cut = limit;
    // Step back over continuation bytes to the start of the cut character, so
    // that the character is dropped whole. At most three steps: a longer run
    // is not UTF-8, and the bytes are cut where they are.
    std::size_t steps = 0;
    // Example: limit 3 on "ab" followed by the two bytes C3 A9. Byte 3 (A9) is a continuation
    // byte, so cut becomes 2, where C3 starts the character and the result is "ab".
    while (cut > 0 && steps < 4 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
        ++steps;
    }
    // Four continuation bytes in a row cannot be UTF-8, so the plain byte limit is used.
    return steps < 4 ? cut : limit;
}

} // namespace

std::optional<std::string> readProfileString(std::string_view content, std::string_view section,
                                             std::string_view key)
{
    const std::vector<Line> lines = splitLines(content);
    const std::optional<SectionSpan> span = findSection(content, lines, section);
    if (!span)
        return std::nullopt;
    for (std::size_t i = span->first; i < span->last; ++i) {
        const std::string_view line = lineText(content, lines[i]);
        const auto name = keyName(line);
        if (!name || !sameName(*name, key))
            continue;
        // The '=' is known to be there because keyName found it.
        std::string_view value = trim(line.substr(line.find('=') + 1));
        // A single quote character, or quotes that differ at the two ends, are left in the value.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
            && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // The cut is applied after unquoting, so the limit counts only the value's own bytes.
        return std::string(value.substr(0, utf8CutPoint(value, MaxProfileValueBytes)));
    }
    return std::nullopt;
}

std::string writeProfileStrings(std::string content, std::string_view section,
                                const std::vector<std::pair<std::string, std::string>> &entries)
{
    // The break style is fixed once from the original content, before any entry is added.
    const std::string lineBreak = content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    for (const auto &[key, value] : entries) {
        const std::string entry = key + "=" + value;
        // Offsets are recomputed for each entry, because the previous write has moved the bytes.
        const std::vector<Line> lines = splitLines(content);
        const std::optional<SectionSpan> span = findSection(content, lines, section);
        if (!span) {
            // Example: "a=1" with no section becomes "a=1\n\n[S]\nk=v\n". The last line is ended
            // first, then a blank line separates the new section.
            if (!content.empty() && content.back() != '\n')
                content += lineBreak;
            if (!content.empty())
                content += lineBreak;
            content += "[" + std::string(section) + "]" + lineBreak + entry + lineBreak;
            continue;
        }
        bool replaced = false;
        // Starting at the header puts a new key directly under the header of a section with no
        // filled lines.
        std::size_t lastFilled = span->header;
        // The loop stops at the first matching key; any later duplicate of that key is left
        // unchanged.
        for (std::size_t i = span->first; i < span->last && !replaced; ++i) {
            const std::string_view line = lineText(content, lines[i]);
            if (!trim(line).empty())
                lastFilled = i;
            const auto name = keyName(line);
            if (name && sameName(*name, key)) {
                // Only begin to end is replaced, so the line's own break stays as it was.
                content.replace(lines[i].begin, lines[i].end - lines[i].begin, entry);
                replaced = true;
            }
        }
        if (replaced)
            continue;
        const Line &after = lines[lastFilled];
        // When the last filled line ends the file with no break, the break goes before the entry,
        // and the file still ends without one: "[S]" becomes "[S]\nk=v".
        if (content[after.next - 1] != '\n') // the file's last line has no line break
            content.insert(after.next, lineBreak + entry);
        else
            content.insert(after.next, entry + lineBreak);
    }
    return content;
}

} // namespace Toolkit
