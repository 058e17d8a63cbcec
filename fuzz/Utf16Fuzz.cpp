// UTF-16 to UTF-8 against a reference that first finds the code points, then
// encodes them: the result is well-formed and at most 3 bytes a code unit.

#include "base/ProfileText.h"
#include "symbol/Utf16ToUtf8.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string reference(const std::u16string &text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // 0x3D*0x400 + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000) {
            points.push_back(0x10000 + (unit - 0xD800) * 0x400 + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            // A lone or reversed surrogate becomes U+FFFD, which still encodes in 3 bytes.
            points.push_back(unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
        }
    }
    std::string out;
    for (char32_t c : points) {
        const int length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        static const unsigned char lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
        std::string bytes(std::size_t(length), '\0');
        // Continuation bytes fill from the end, six bits each, so what is left in c after the loop
        // is the lead byte's payload.
        for (int k = length - 1; k > 0; --k) {
            bytes[std::size_t(k)] = char(0x80 | (c & 0x3F));
            c >>= 6;
        }
        bytes[0] = char(length == 1 ? c : (lead[length] | c));
        out += bytes;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::u16string text;
    // Code units are little-endian byte pairs; an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += char16_t(data[i] | data[i + 1] << 8);
    const std::string utf8 = Symbol::utf16ToUtf8(text);
    // A pair of units yields 4 bytes and any other unit at most 3, hence the bound.
    if (utf8.size() > 3 * text.size() || !Base::isValidUtf8(utf8) || utf8 != reference(text))
        std::abort();
    return 0;
}
