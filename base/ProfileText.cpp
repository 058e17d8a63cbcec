/*
 * Reads and edits INI-style text without disturbing what it does not touch. parse indexes the text
 * once, recording the byte offsets of the first section of each name and of the first key of each
 * name in it; names are matched without regard to ASCII case, and a leading byte order mark is
 * skipped. read uses those offsets to slice a value out of the kept text. write builds a list of
 * splices for keys to replace or append, applies them in one forward pass, then parses again so
 * the offsets match the new text. The free functions wrap one read or one write.
 */
#include "base/ProfileText.h"

#include <algorithm>

namespace Base {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// CR counts as blank, so a stray CR left at a line's end is trimmed away.
bool isBlank(char c)
{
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

std::string lowered(std::string_view name)
{
    // Only ASCII letters change; other bytes, UTF-8 included, are compared as they are.
    std::string out(name);
    for (char &c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

/// The name of a "[section]" line, or nullopt for any other line.
std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const std::size_t close = line.find(']');
    // "[ Main ]" gives "Main"; with no ']' the rest of the line is the name, and "[]" gives an
    // empty name.
    return trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos
                                                                : close - 1));
}

/// The key of a "key=value" line, or nullopt for a line without "=".
std::optional<std::string_view> keyName(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    // "=x" gives an empty key.
    return trim(line.substr(0, equals));
}

/// Calls visit(begin, end, next) for each line: [begin, end) is its text,
/// next the first byte of the following line.
template <class Visit>
void forEachLine(std::string_view content, std::size_t from, Visit visit)
{
    std::size_t begin = from;
    while (begin < content.size()) {
        std::size_t end = begin;
        while (end < content.size() && content[end] != '\n' && content[end] != '\r')
            ++end;
        // LF, CR LF and a lone CR each end a line. "a\r\nb" visits (0,1,3), then (3,4,4), where a
        // last line without a break has next equal to end.
        std::size_t next = end;
        if (next < content.size())
            next += content[next] == '\r' && next + 1 < content.size() && content[next + 1] == '\n'
                        ? 2
                        : 1;
        visit(begin, end, next);
        begin = next;
    }
}

std::size_t utf8CutPoint(std::string_view text, std::size_t limit)
{
    // For a 3-byte character starting at byte 1, a limit of 2 backs up to 1.
    std::size_t cut = limit;
    // Back over continuation bytes to the start of the cut character, so that
    // the character is dropped whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t length;
        char32_t value;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            value = c & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto d = static_cast<unsigned char>(bytes[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            value = value << 6 | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000)
            || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

ProfileText::ProfileText(std::string content)
    : m_content(std::move(content))
{
    parse();
}

void ProfileText::parse()
{
    m_sections.clear();
    const std::string_view content = m_content;
    // Offsets stay absolute in m_content, BOM included.
    const std::size_t start = content.substr(0, 3) == ByteOrderMark ? 3 : 0;
    Section *current = nullptr; // the section being read, when it is a first one
    forEachLine(content, start, [&](std::size_t begin, std::size_t end, std::size_t next) {
        const std::string_view line = content.substr(begin, end - begin);
        if (const auto name = sectionName(line)) {
            const auto [at, added] =
                m_sections.try_emplace(lowered(*name), Section{end, next > end, {}});
            // A repeated header sets current to null, so its lines are ignored and only the first
            // section of each name is used.
            current = added ? &at->second : nullptr;
            return;
        }
        if (!current)
            return;
        // fillEnd follows the last non-blank line, comments included, so new keys go before any
        // blank lines that close the section.
        if (!trim(line).empty()) {
            current->fillEnd = end;
            current->fillHasBreak = next > end;
        }
        if (const auto key = keyName(line))
            current->keys.try_emplace(lowered(*key), Entry{begin, end});
    });
}

std::optional<std::string> ProfileText::read(std::string_view section, std::string_view key) const
{
    const auto s = m_sections.find(lowered(section));
    if (s == m_sections.end())
        return std::nullopt;
    const auto k = s->second.keys.find(lowered(key));
    if (k == s->second.keys.end())
        return std::nullopt;
    const std::string_view line =
        std::string_view(m_content).substr(k->second.begin, k->second.end - k->second.begin);
    // Everything after the first '=' is the value. Quotes are stripped only when the same quote
    // ends it: 'a' gives a, and 'a" stays as it is.
    std::string_view value = trim(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() > MaxProfileValueBytes) {
        // Text in another code page is cut where the limit falls.
        value = value.substr(0, isValidUtf8(value) ? utf8CutPoint(value, MaxProfileValueBytes)
                                                   : MaxProfileValueBytes);
    }
    return std::string(value);
}

void ProfileText::write(std::string_view section,
                        const std::vector<std::pair<std::string, std::string>> &entries)
{
    // CR LF is used if it appears anywhere in the text; otherwise LF.
    const std::string lineBreak = m_content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    // A key given twice is written once, with its last value, where it came
    // first: as if the entries were written one after the other.
    std::vector<std::pair<std::string, std::string>> unique;
    std::unordered_map<std::string, std::size_t> seen;
    for (const auto &[key, given] : entries) {
        // The value ends at its first CR or LF, so each entry stays on one line.
        const std::string value = given.substr(0, given.find_first_of("\r\n"));
        // [("A","1"),("a","2")] becomes the single entry A=2.
        const auto [at, added] = seen.try_emplace(lowered(key), unique.size());
        if (added)
            unique.emplace_back(key, value);
        else
            unique[at->second].second = value;
    }
    const auto s = m_sections.find(lowered(section));
    if (s == m_sections.end()) {
        // A new section is set off by a blank line, after a break is added to an unterminated last
        // line; empty text or a lone BOM gets neither.
        if (!m_content.empty() && m_content != ByteOrderMark) {
            if (m_content.back() != '\n' && m_content.back() != '\r')
                m_content += lineBreak;
            m_content += lineBreak;
        }
        // GCC 12 false positive: -Wrestrict sees an overlap in the inlined string concatenation.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        m_content += "[" + std::string(section) + "]" + lineBreak;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        for (const auto &[key, value] : unique)
            m_content += key + "=" + value + lineBreak;
        // Parse again so the offsets match the changed text.
        parse();
        return;
    }
    // Every change as (position, length replaced, new text), then one pass.
    struct Edit
    {
        std::size_t at;
        std::size_t length;
        std::string text;
    };
    std::vector<Edit> edits;
    std::string appended;
    const Section &found = s->second;
    for (const auto &[key, value] : unique) {
        const auto k = found.keys.find(lowered(key));
        if (k != found.keys.end()) {
            // The whole old line is replaced in its place, and the key takes the spelling now
            // given.
            edits.push_back({k->second.begin, k->second.end - k->second.begin, key + "=" + value});
        } else {
            // If the last filled line ends the file with no break, each new line gets its break
            // before it instead of after it.
            appended += found.fillHasBreak ? key + "=" + value + lineBreak
                                           : lineBreak + key + "=" + value;
        }
    }
    if (!appended.empty()) {
        // After the last filled line and its line break.
        std::size_t at = found.fillEnd;
        if (found.fillHasBreak)
            at += m_content.compare(at, 2, "\r\n") == 0 ? 2 : 1;
        edits.push_back({at, 0, appended});
    }
    // Sorted by position so one forward copy applies every edit; the stable sort keeps edits at
    // the same position in their order.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit &a, const Edit &b) { return a.at < b.at; });
    std::string out;
    out.reserve(m_content.size() + appended.size() + 256);
    std::size_t copied = 0;
    for (const Edit &edit : edits) {
        // Copies the unchanged bytes up to the edit, inserts its text, then skips the bytes it
        // replaces.
        out.append(m_content, copied, edit.at - copied);
        out += edit.text;
        copied = edit.at + edit.length;
    }
    out.append(m_content, copied, std::string::npos);
    m_content = std::move(out);
    parse();
}

std::optional<std::string> readProfileString(std::string_view content, std::string_view section,
                                             std::string_view key)
{
    // Each call parses the whole content again.
    return ProfileText(std::string(content)).read(section, key);
}

std::string writeProfileStrings(std::string content, std::string_view section,
                                const std::vector<std::pair<std::string, std::string>> &entries)
{
    ProfileText text(std::move(content));
    text.write(section, entries);
    return text.content();
}

} // namespace Base
