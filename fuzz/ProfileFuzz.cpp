// The catalogue's text, checked byte for byte: writing a section's entries
// gives exactly the bytes a plain line-by-line model of the documented rules
// gives (every other byte stays as it was), every other entry reads as it
// did, and each written entry reads back as the reading rules make of it.
// Values hold what captions can: quotes, blanks at the edges, "[", "=",
// non-ASCII and invalid bytes, values over 2047 bytes, and line breaks.

#include "base/ProfileText.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::string lowered(std::string text)
{
    for (char &c : text)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return text;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// A name from a small alphabet in either case, so that names meet often.
std::string name(FuzzInput &bytes)
{
    static const char letters[] = "abAB1";
    std::string out;
    const unsigned length = 1 + bytes.next() % 2;
    for (unsigned i = 0; i < length; ++i)
        out += letters[bytes.next() % (sizeof letters - 1)];
    return out;
}

// A value made of pieces that the rules treat specially.
std::string value(FuzzInput &bytes)
{
    static const char *const pieces[] = {
        "a", "Scale:", "&Print", " ", "\t", "\"", "'", "[", "]", "=", "\r", "\n", "\r\n",
        "\xC3\xA9", "\xE6\x9D\xB1", "\xF0\x9F\x98\x80", "\xFF", "\x80", "\xEF\xBB\xBF", ";"};
    std::string out;
    const unsigned count = bytes.next() % 8;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned kind = bytes.next() % (std::size(pieces) + 1);
        if (kind < std::size(pieces)) {
            out += pieces[kind];
        } else {
            // A run of 1900 bytes or more, around the 2047 that are read.
            static const char *const units[] = {"x", "\xC3\xA9", "\xE6\x9D\xB1",
                                                "\xF0\x9F\x98\x80"};
            const std::string unit = units[bytes.next() % 4];
            const std::size_t length = out.size() + 1900 + bytes.next();
            while (out.size() < length)
                out += unit;
        }
    }
    return out;
}

// A file: either the bytes as they come, or lines made of names, values and
// every kind of line break.
std::string content(FuzzInput &bytes)
{
    if (bytes.next() % 2 == 0)
        return bytes.rest();
    static const char *const breaks[] = {"\n", "\r\n", "\r", "\n", "\r\n"};
    std::string out = bytes.next() % 4 == 0 ? "\xEF\xBB\xBF" : "";
    while (!bytes.empty()) {
        switch (bytes.next() % 6) {
        case 0: out += "[" + name(bytes) + "]"; break;
        case 1: out += " [ " + name(bytes) + " ] tail"; break;
        case 2: out += name(bytes) + "=" + value(bytes); break;
        case 3: out += " " + name(bytes) + " \t= " + value(bytes); break;
        case 4: out += "; comment " + name(bytes); break;
        default: break; // a blank line
        }
        out += breaks[bytes.next() % std::size(breaks)];
    }
    if (!out.empty() && bytes.next() % 2)
        out.pop_back(); // sometimes no last line break
    return out;
}

// The reading rules: blanks around dropped, then one pair of enclosing
// quotes, then cut to 2047 bytes, before a character that would be split
// when the value is UTF-8.
bool validUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2
                                               : c >= 0xE0 && c <= 0xEF ? 3
                                               : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            code = code << 6 | (d & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

std::string readAs(std::string value)
{
    value = trimmed(value);
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    if (value.size() > 2047) {
        std::size_t cut = 2047;
        if (validUtf8(value))
            while ((static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
                --cut;
        value.resize(cut);
    }
    return value;
}

struct Line
{
    std::string text;
    std::string lineBreak; // "\r\n", "\n", "\r" or "" at the end
};

std::optional<std::string> headerName(const std::string &text)
{
    const std::string line = trimmed(text);
    if (line.empty() || line[0] != '[')
        return std::nullopt;
    const std::size_t close = line.find(']');
    return trimmed(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

std::optional<std::string> keyOf(const std::string &text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    return trimmed(text.substr(0, equals));
}

// What writing `entries` into `section` makes of `text`, line by line.
std::string modelWrite(const std::string &text, const std::string &section,
                       const std::vector<std::pair<std::string, std::string>> &entries)
{
    const std::string mark = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? "\xEF\xBB\xBF" : "";
    const std::string lineBreak = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::vector<std::pair<std::string, std::string>> unique; // last value, first place
    for (const auto &[key, given] : entries) {
        const std::string v = given.substr(0, given.find_first_of("\r\n"));
        bool found = false;
        for (auto &[k, old] : unique)
            if (lowered(k) == lowered(key))
                old = v, found = true;
        if (!found)
            unique.emplace_back(key, v);
    }
    std::vector<Line> lines;
    for (std::size_t at = mark.size(); at < text.size();) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        std::size_t next = end;
        if (next < text.size())
            next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({text.substr(at, end - at), text.substr(end, next - end)});
        at = next;
    }
    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size() && header == lines.size(); ++i)
        if (const auto found = headerName(lines[i].text); found && lowered(*found) == lowered(section))
            header = i;
    if (header == lines.size()) {
        std::string out = text;
        if (!out.empty() && out != mark) {
            if (out.back() != '\n' && out.back() != '\r')
                out += lineBreak;
            out += lineBreak;
        }
        out += "[" + section + "]" + lineBreak;
        for (const auto &[key, v] : unique)
            out += key + "=" + v + lineBreak;
        return out;
    }
    std::size_t last = header + 1; // one past the section's lines
    while (last < lines.size() && !headerName(lines[last].text))
        ++last;
    std::size_t filled = header;
    for (std::size_t i = header + 1; i < last; ++i)
        if (!trimmed(lines[i].text).empty())
            filled = i;
    std::vector<Line> added;
    for (const auto &[key, v] : unique) {
        bool replaced = false;
        for (std::size_t i = header + 1; i < last && !replaced; ++i) {
            const auto k = keyOf(lines[i].text);
            if (k && lowered(*k) == lowered(key)) {
                lines[i].text = key + "=" + v;
                replaced = true;
            }
        }
        if (!replaced)
            added.push_back({key + "=" + v, lineBreak});
    }
    if (!added.empty() && lines[filled].lineBreak.empty()) {
        lines[filled].lineBreak = lineBreak; // the file ended there
        added.back().lineBreak.clear();
    }
    lines.insert(lines.begin() + std::ptrdiff_t(filled + 1), added.begin(), added.end());
    std::string out = mark;
    for (const Line &line : lines)
        out += line.text + line.lineBreak;
    return out;
}

// Every (section, key) the text names.
std::set<std::pair<std::string, std::string>> namesIn(const std::string &text)
{
    std::set<std::pair<std::string, std::string>> names;
    std::string section;
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(at, end - at);
        if (const auto found = headerName(line))
            section = *found;
        else if (const auto key = keyOf(line))
            names.emplace(section, *key);
        at = end + 1;
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput bytes(data, size);
    const std::string section = name(bytes);
    std::vector<std::pair<std::string, std::string>> entries;
    const unsigned count = bytes.next() % 5;
    for (unsigned i = 0; i < count; ++i) {
        std::string key = name(bytes);
        entries.emplace_back(std::move(key), value(bytes));
    }
    const std::string text = content(bytes);

    const Base::ProfileText before(text);
    Base::ProfileText after(text);
    after.write(section, entries);
    if (after.content() != modelWrite(text, section, entries))
        std::abort();
    std::set<std::string> written;
    for (const auto &[key, v] : entries)
        written.insert(lowered(key));
    for (const auto &[s, k] : namesIn(text)) {
        if (lowered(s) == lowered(section) && written.count(lowered(k)))
            continue;
        if (before.read(s, k) != after.read(s, k))
            std::abort();
    }
    // The last value given for a key is the one that reads back.
    for (const auto &[key, v] : entries) {
        std::string last;
        for (const auto &[k, given] : entries)
            if (lowered(k) == lowered(key))
                last = given.substr(0, given.find_first_of("\r\n"));
        if (after.read(section, key) != readAs(last))
            std::abort();
    }
    return 0;
}
