// Saving a preview as JPEG through memoised coefficients gives the very bytes
// the plain encoder writes.

#include "symbol/GreyJpeg.h"
#include "symbol/JpegCodec.h"
#include "symbol/PreviewPipeline.h"

#include <gtest/gtest.h>

#include <string>

using Symbol::RgbImage;

TEST(GreyJpegTest, EqualsThePlainEncoderByteForByte)
{
    // Texts that fill versions 1, 7 and 26 (byte mode, level H) and scales
    // that cut blocks at the right and bottom edges.
    const struct { int length; int version; } texts[] = {{7, 1}, {64, 7}, {586, 26}};
    for (const auto &text : texts) {
        for (const int scale : {1, 3, 8, 13, 17}) {
            SCOPED_TRACE("version " + std::to_string(text.version) + " scale "
                         + std::to_string(scale));
            RgbImage preview;
            ASSERT_EQ(Symbol::makePreviewImage(std::string(std::size_t(text.length), 'k').c_str(),
                                               scale, preview),
                      Symbol::SymbolStatus::Ok);
            ASSERT_EQ(preview.width, (17 + 4 * text.version) * scale);
            const auto memoised = Symbol::encodeGreyJpeg(preview, Symbol::Memo::Always);
            ASSERT_TRUE(memoised);
            EXPECT_TRUE(*memoised == Symbol::encodeJpeg(Symbol::PixelRows::of(preview)));
        }
    }
}

TEST(GreyJpegTest, AColouredPictureTakesThePlainPath)
{
    const RgbImage grey{17, 9, Symbol::PixelBuffer(17 * 9 * 3, 200)};
    EXPECT_TRUE(Symbol::encodeGreyJpeg(grey, Symbol::Memo::Always));
    // One channel of one pixel, at every place within eight pixels and in
    // the pixels after the last whole eight.
    for (const std::size_t at : {0, 1, 2, 3, 5, 7, 8, 10, 15, 16, 17, 20, 23, 24, 49, 50, 150}) {
        RgbImage coloured = grey;
        coloured.pixels[17 * 3 * 4 + at] = 10;
        EXPECT_FALSE(Symbol::encodeGreyJpeg(coloured, Symbol::Memo::Always)) << at;
    }
    EXPECT_FALSE(Symbol::encodeGreyJpeg(RgbImage{}, Symbol::Memo::Always));
}
