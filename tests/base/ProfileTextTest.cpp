/*
 * Tests the profile-text helpers on strings in memory, with no files involved. readProfileString
 * returns the value of a key in a section, or nullopt when there is none. writeProfileStrings sets
 * keys in one section and leaves every other byte of the text as it was. The cases fix the
 * quoting, case, line-ending, length and byte-order-mark rules both sides must keep.
 */
#include "base/ProfileText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using Base::readProfileString;
using Base::writeProfileStrings;

TEST(ProfileTextTest, ReadingRules)
{
    // The cases expect values cut to 2047 bytes. With these 2046 bytes, a following two-byte
    // character would straddle the limit, so it is dropped whole and only `cut` comes back. After
    // one more byte "b" the limit is reached exactly, so the character is dropped again and `cut +
    // "b"` comes back.
    const std::string cut(2046, 'a');
    struct Case { std::string content; const char *section; const char *key;
                  std::optional<std::string> value; };
    // nullopt means "no such key" and differs from "" for an empty value. The cases also expect
    // these rules: a matched pair of quotes is stripped and keeps the blanks inside it, while an
    // unpaired quote stays. Section and key match in any case, and the first of two duplicate keys
    // wins. A line starting with ';' is no key, and only the first '=' splits.
    const Case cases[] = {
        {"[Form]\nLabel1=Scale:\n", "Form", "Label1", "Scale:"},
        {"[Form]\nLabel1=Scale:\n", "Form", "Label2", std::nullopt},
        {"[Form]\nLabel1=Scale:\n", "Other", "Label1", std::nullopt},
        {"", "Form", "Label1", std::nullopt},
        {"[Form]\nLabel1=\n", "Form", "Label1", ""},
        {"[Form]\r\nLabel1=\"  quoted  \"\r\n", "Form", "Label1", "  quoted  "},
        {"[Form]\nLabel1='single'\n", "Form", "Label1", "single"},
        {"[Form]\nLabel1=\"unpaired\n", "Form", "Label1", "\"unpaired"},
        {"[Form]\nLabel1=\"\"twice\"\"\n", "Form", "Label1", "\"twice\""},
        {"[Form]\n  Label1  =   blanks around \t\n", "Form", "Label1", "blanks around"},
        {"[fORM]\nlabel1=any case\n", "Form", "LABEL1", "any case"},
        {" [ Form ] \nLabel1=spaced header\n", "Form", "Label1", "spaced header"},
        {"[Form]\nLabel1=first\nLabel1=second\n", "Form", "Label1", "first"},
        {"[A]\nk=a\n[B]\nk=b\n", "B", "k", "b"},
        {"[A]\n;k=comment\nk2=x\n", "A", "k", std::nullopt},
        {"[A]\nk=a=b\n", "A", "k", "a=b"},
        {"[A]\nk=" + std::string(3000, 'x') + "\n", "A", "k", std::string(2047, 'x')},
        // 2046 bytes then "é" (2 bytes): the character would be split, so it goes.
        {"[A]\nk=" + cut + "\xC3\xA9" + "z\n", "A", "k", cut},
        {"[A]\nk=" + cut + "b\xC3\xA9\n", "A", "k", cut + "b"},
        // Not UTF-8 at all: bytes come back as they are, and are cut where
        // the limit falls.
        {"[A]\nk=\xFF\xFE\x80\n", "A", "k", "\xFF\xFE\x80"},
        {"[A]\nk=" + cut + "\xDF\xA9\xFFz\n", "A", "k", cut + "\xDF"},
        // A byte-order mark is not part of the first line; a lone CR ends a line.
        {"\xEF\xBB\xBF[A]\nk=bom\n", "A", "k", "bom"},
        {"[A]\rk=one\rj=two\r", "A", "j", "two"},
        {"[A]\rk=one\rj=two\r", "A", "k", "one"},
        {"[A]\r\n\rk=mixed\n", "A", "k", "mixed"},
    };
    // The trace holds only the first 60 characters, so a failing 3000-byte case stays readable.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content.substr(0, 60));
        EXPECT_EQ(readProfileString(c.content, c.section, c.key), c.value);
    }
}

// The section is named "barcodeform" but matches "[BarCodeForm]", so section names match in any
// case. Caption is replaced where it stands. The new keys go after the section's last non-blank
// line, before the blank line that ends it. Comments, unknown keys and CRLF endings elsewhere are
// kept.
TEST(ProfileTextTest, WritingKeepsEverythingElseByteForByte)
{
    const std::string before =
        "; relabelled by hand\r\n"
        "[Other]\r\n"
        "unknown=kept\r\n"
        "\r\n"
        "[BarCodeForm]\r\n"
        "Caption=Old title\r\n"
        "; a comment inside\r\n"
        "retired=Gone component\r\n"
        "\r\n"
        "[Last]\r\n"
        "x=1";
    const std::string after = writeProfileStrings(
        before, "barcodeform",
        {{"Caption", "New title"}, {"Label1", "Scale:"}, {"saveButton", "&Save To File"}});
    EXPECT_EQ(after,
              "; relabelled by hand\r\n"
              "[Other]\r\n"
              "unknown=kept\r\n"
              "\r\n"
              "[BarCodeForm]\r\n"
              "Caption=New title\r\n"
              "; a comment inside\r\n"
              "retired=Gone component\r\n"
              "Label1=Scale:\r\n"
              "saveButton=&Save To File\r\n"
              "\r\n"
              "[Last]\r\n"
              "x=1");
}

// An edited line keeps its own ending ("j=3\r"). An appended line in a lone-CR file ends with
// "\n", as the fourth case expects.
TEST(ProfileTextTest, WritingKeepsTheByteOrderMarkAndLoneCarriageReturns)
{
    EXPECT_EQ(writeProfileStrings("\xEF\xBB\xBF[A]\nk=1\n", "a", {{"k", "2"}, {"n", "3"}}),
              "\xEF\xBB\xBF[A]\nk=2\nn=3\n");
    // Text holding only a byte-order mark gets the new section after the mark, not before it.
    EXPECT_EQ(writeProfileStrings("\xEF\xBB\xBF", "A", {{"k", "1"}}), "\xEF\xBB\xBF[A]\nk=1\n");
    EXPECT_EQ(writeProfileStrings("[A]\rk=1\rj=2\r", "A", {{"j", "3"}}), "[A]\rk=1\rj=3\r");
    EXPECT_EQ(writeProfileStrings("[A]\rk=1\r[B]\r", "A", {{"n", "3"}}), "[A]\rk=1\rn=3\n[B]\r");
    // A key given twice is written once, with its last value.
    EXPECT_EQ(writeProfileStrings("[A]\n", "A", {{"k", "1"}, {"K", "2"}}), "[A]\nk=2\n");
}

// A new section goes at the end. A blank line separates it from earlier text, and empty text gets
// none.
TEST(ProfileTextTest, WritingCreatesMissingSections)
{
    EXPECT_EQ(writeProfileStrings("", "Form", {{"Caption", "T"}, {"a", "1"}}),
              "[Form]\nCaption=T\na=1\n");
    EXPECT_EQ(writeProfileStrings("[A]\nx=1", "B", {{"y", "2"}}), "[A]\nx=1\n\n[B]\ny=2\n");
    // If the text ends without a line break, the appended key takes the last place and also gets
    // none, so the file's ending is unchanged.
    EXPECT_EQ(writeProfileStrings("[A]", "A", {{"y", "2"}}), "[A]\ny=2");
    EXPECT_EQ(writeProfileStrings("[A]\n", "A", {{"y", "2"}}), "[A]\ny=2\n");
}

// Each value is cut at its first CR or LF, so it can neither forge a section header nor add a key.
// "\r\n" therefore writes an empty value.
TEST(ProfileTextTest, AValueIsWrittenUpToItsFirstLineBreakAndAddsNoLines)
{
    EXPECT_EQ(writeProfileStrings("[A]\nk=1\n[B]\nx=2\n", "A",
                                  {{"k", "a\n[B]\nx=taken over"}, {"n", "b\rc"}, {"e", "\r\n"}}),
              "[A]\nk=a\nn=b\ne=\n[B]\nx=2\n");
    EXPECT_EQ(writeProfileStrings("", "A", {{"k", "v\r\n[A]\r\nk=other"}}), "[A]\nk=v\n");
}
