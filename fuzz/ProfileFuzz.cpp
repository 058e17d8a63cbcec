// The catalogue's text: whatever a file holds, writing a section's entries
// leaves every other entry reading as it did, and each written entry reads
// back as written. The file's entries are found here by a scan of its own.

#include "base/ProfileText.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string lowered(std::string text)
{
    for (char &c : text)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return text;
}

std::string trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Every (section, key) the text names, by a plain scan of its lines.
std::set<std::pair<std::string, std::string>> namesIn(const std::string &text)
{
    std::set<std::pair<std::string, std::string>> names;
    std::string section;
    std::size_t begin = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (begin <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = trimmed(text.substr(begin, end - begin));
        if (!line.empty() && line[0] == '[') {
            section = trimmed(line.substr(1, line.find(']') - 1));
        } else if (line.find('=') != std::string::npos) {
            names.emplace(section, trimmed(line.substr(0, line.find('='))));
        }
        begin = end + 1;
    }
    return names;
}

// A short name made of letters and digits from the fuzzer's bytes.
std::string name(const std::uint8_t *&data, const std::uint8_t *end)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABC0123456789";
    std::string out;
    const std::size_t length = data < end ? 1 + *data++ % 6 : 1;
    for (std::size_t i = 0; i < length; ++i)
        out += letters[(data < end ? *data++ : 0) % (sizeof letters - 1)];
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first bytes choose the section and the entries; the rest is the file.
    const std::uint8_t *p = data;
    const std::uint8_t *end = data + size;
    const std::string section = name(p, end);
    std::vector<std::pair<std::string, std::string>> entries;
    const std::size_t count = p < end ? *p++ % 5 : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string key = name(p, end);
        std::string value = name(p, end) + " v=" + name(p, end); // inner blanks and "=" kept
        entries.emplace_back(key, value);
    }
    const std::string content(reinterpret_cast<const char *>(p), std::size_t(end - p));

    const Base::ProfileText before(content);
    Base::ProfileText after(content);
    after.write(section, entries);
    std::set<std::string> written;
    for (const auto &[key, value] : entries)
        written.insert(lowered(key));
    for (const auto &[s, k] : namesIn(content)) {
        if (lowered(s) == lowered(section) && written.count(lowered(k)))
            continue;
        if (before.read(s, k) != after.read(s, k))
            std::abort();
    }
    // The last value given for a key is the one that reads back.
    for (const auto &[key, value] : entries) {
        std::string last;
        for (const auto &[k, v] : entries)
            if (lowered(k) == lowered(key))
                last = v;
        if (after.read(section, key) != last)
            std::abort();
    }
    return 0;
}
