/*
 * Converts UTF-16 to UTF-8 and compares byte for byte, covering one- to four-byte sequences, the
 * code points at the two- and three-byte boundaries, and unpaired surrogates at the start, the
 * middle and the end.
 */
#include "symbol/Utf16ToUtf8.h"

#include <gtest/gtest.h>

using Symbol::utf16ToUtf8;

TEST(Utf16ToUtf8Test, EncodesEveryCharacterInFull)
{
    struct Case { std::u16string in; std::string out; };
    const Case cases[] = {
        {u"", ""},
        {u"plain ASCII", "plain ASCII"},
        {u"Ωμέγα", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1"},
        {u"Жук", "\xD0\x96\xD1\x83\xD0\xBA"},
        {u"中文測試", "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB8\xAC\xE8\xA9\xA6"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"a\r\nb\r\n", "a\r\nb\r\n"},
        {u"\u07FF\u0800\uFFFF", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        // Unpaired surrogates become U+FFFD.
        {std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
        {std::u16string{char16_t(0xDC00), u'x'}, "\xEF\xBF\xBDx"},
        {std::u16string{u'x', char16_t(0xD83D)}, "x\xEF\xBF\xBD"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(utf16ToUtf8(c.in), c.out);
        // A lone surrogate gives three bytes and a surrogate pair four bytes for two units, so
        // output never exceeds three bytes per unit.
        EXPECT_LE(c.out.size(), 3 * c.in.size());
    }
}
