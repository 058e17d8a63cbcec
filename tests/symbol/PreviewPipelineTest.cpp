/*
 * Checks renderPreview end to end. A picture rendered at scale 4 must decode, through the test
 * reader, to the UTF-8 form of the typed UTF-16 text. Each refused input must leave the caller's
 * picture exactly as it was. Two renders of the same text and scale must compare equal.
 */
#include "symbol/PreviewPipeline.h"

#include "tests/common/QrReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace Symbol;

namespace {

// A 2 x 1 picture with distinct bytes, used as a sentinel: any write by a failed render would
// change it, so comparing with a fresh marker after the call shows the output was left alone.
RgbImage marker()
{
    return RgbImage{2, 1, {1, 2, 3, 4, 5, 6}};
}

} // namespace

TEST(PreviewPipelineTest, PreviewReadsBackAsTheTypedText)
{
    // Each case pairs the UTF-16 input with the UTF-8 the reader should return, including
    // characters outside the basic plane held as surrogate pairs and CR LF line ends that must
    // survive as they are.
    struct Case { std::u16string text; std::string utf8; };
    const Case cases[] = {
        {u"https://orvane.example/", "https://orvane.example/"},
        {u"Hello", "Hello"},
        {u"HELLO", "HELLO"},
        {u"Καλημέρα κόσμε", "Καλημέρα κόσμε"},
        {u"中文測試", "中文測試"},
        {u"\U0001F600 \U00020000", "\xF0\x9F\x98\x80 \xF0\xA0\x80\x80"},
        {u"first line\r\nsecond line\r\n", "first line\r\nsecond line\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.utf8);
        RgbImage picture;
        ASSERT_EQ(renderPreview(c.text, 4, picture), SymbolStatus::Ok);
        EXPECT_EQ(TestSupport::readQr(picture), c.utf8);
    }
}

TEST(PreviewPipelineTest, EncoderFailureKeepsThePreviousPicture)
{
    // nullReturned marks the cases where "NULL returned" is expected on standard output during the
    // call; for a NUL in the text and for the scale errors nothing may be printed.
    struct Case { std::u16string text; int scale; SymbolStatus status; bool nullReturned; };
    const Case cases[] = {
        {u"", 8, SymbolStatus::EmptyText, true},
        {std::u16string(1274, u'a'), 1, SymbolStatus::TextTooLong, true},
        {std::u16string(2364, u'\u00E9'), 1, SymbolStatus::TextTooLong, true}, // 4728 bytes
        {std::u16string(100000, u'a'), 1, SymbolStatus::TextTooLong, true},
        {std::u16string(u"a\0b", 3), 1, SymbolStatus::TextHasNul, false},
        {u"x", 0, SymbolStatus::ScaleBelowOne, false},
        {u"x", -1, SymbolStatus::ScaleBelowOne, false},
        {u"x", 1802, SymbolStatus::PictureTooLarge, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.text.size()) + " at " + std::to_string(c.scale));
        RgbImage picture = marker();
        // Standard output is captured around the single call, so the next expectation sees only
        // what renderPreview printed.
        testing::internal::CaptureStdout();
        EXPECT_EQ(renderPreview(c.text, c.scale, picture), c.status);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.nullReturned ? "NULL returned" : "");
        EXPECT_EQ(picture, marker());
    }
}

TEST(PreviewPipelineTest, SameTextAndScaleGiveTheSamePicture)
{
    RgbImage first;
    RgbImage second;
    ASSERT_EQ(renderPreview(u"repeatable", 8, first), SymbolStatus::Ok);
    ASSERT_EQ(renderPreview(u"repeatable", 8, second), SymbolStatus::Ok);
    EXPECT_EQ(first.width, 8 * 25); // ten bytes need version 2 at level H
    EXPECT_EQ(first, second);
}
