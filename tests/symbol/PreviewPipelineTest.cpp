#include "symbol/PreviewPipeline.h"

#include "base/UserError.h"
#include "tests/common/QrReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace Symbol;

namespace {

RgbImage marker()
{
    return RgbImage{2, 1, {1, 2, 3, 4, 5, 6}};
}

} // namespace

TEST(PreviewPipelineTest, PreviewReadsBackAsTheTypedText)
{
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
        ASSERT_EQ(renderPreview(c.text, "4", picture), SymbolStatus::Ok);
        EXPECT_EQ(TestSupport::readQr(picture), c.utf8);
    }
}

TEST(PreviewPipelineTest, BadScaleTextRaisesBeforeAnythingHappens)
{
    RgbImage picture = marker();
    testing::internal::CaptureStdout();
    for (const char *scale : {"x", "", "8 ", "1.5"}) {
        try {
            renderPreview(u"", scale, picture);
            ADD_FAILURE() << "no error for " << scale;
        } catch (const Base::UserError &error) {
            EXPECT_EQ(error.what(), "'" + std::string(scale) + "' is not a valid integer value");
        }
    }
    // The encoder was never asked: nothing on standard output.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(picture, marker());
}

TEST(PreviewPipelineTest, EncoderFailureKeepsThePreviousPicture)
{
    struct Case { std::u16string text; const char *scale; SymbolStatus status; };
    const Case cases[] = {
        {u"", "8", SymbolStatus::EmptyText},
        {std::u16string(1274, u'a'), "1", SymbolStatus::TextTooLong},
        {u"x", "0", SymbolStatus::ScaleBelowOne},
        {u"x", "-1", SymbolStatus::ScaleBelowOne},
        {u"x", "1802", SymbolStatus::PictureTooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        RgbImage picture = marker();
        testing::internal::CaptureStdout();
        EXPECT_EQ(renderPreview(c.text, c.scale, picture), c.status);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(picture, marker());
    }
}

TEST(PreviewPipelineTest, SameTextAndScaleGiveTheSamePicture)
{
    RgbImage first;
    RgbImage second;
    ASSERT_EQ(renderPreview(u"repeatable", "$8", first), SymbolStatus::Ok);
    ASSERT_EQ(renderPreview(u"repeatable", "8", second), SymbolStatus::Ok);
    EXPECT_EQ(first.width, 8 * 25); // ten bytes need version 2 at level H
    EXPECT_EQ(first, second);
}
