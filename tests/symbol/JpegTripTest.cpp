// The preview's JPEG trip, computed here with libjpeg itself and the settings
// written out, against the pipeline's result.

#include "base/UserError.h"
#include "symbol/JpegCodec.h"
#include "symbol/PreviewPipeline.h"
#include "tests/common/ReferenceTrip.h"

#include <gtest/gtest.h>
#include <qrencode.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The symbol painted as plain RGB: dark modules black, light ones white.
std::vector<unsigned char> paintRgb(const QRcode &code, int scale)
{
    const int side = code.width * scale;
    std::vector<unsigned char> rgb(std::size_t(side) * side * 3, 255);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (code.data[(y / scale) * code.width + x / scale] & 1)
                for (int c = 0; c < 3; ++c)
                    rgb[(std::size_t(y) * side + x) * 3 + c] = 0;
    return rgb;
}

} // namespace

TEST(JpegTripTest, PreviewPixelsEqualAQualityNinetyFloatDctTrip)
{
    // At scale 8 every 8 x 8 block of the codec is one module, so the trip
    // gives back pure black and white; at other scales edges get artefacts.
    struct Case { const char *text; int scale; bool artefacts; };
    const Case cases[] = {
        {"https://orvane.example/", 8, false}, {"odd side", 3, true}, {"中文測試", 1, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
            QRcode_encodeString(c.text, 0, QR_ECLEVEL_H, QR_MODE_8, 1), &QRcode_free);
        ASSERT_TRUE(code);
        const int side = code->width * c.scale;
        Symbol::RgbImage picture;
        ASSERT_EQ(Symbol::makePreviewImage(c.text, c.scale, picture), Symbol::SymbolStatus::Ok);
        ASSERT_EQ(picture.width, side);
        ASSERT_EQ(picture.height, side);
        const std::vector<unsigned char> expected = TestSupport::referenceJpegTrip(paintRgb(*code, c.scale), side, side);
        EXPECT_TRUE(std::equal(picture.pixels.begin(), picture.pixels.end(), expected.begin(),
                               expected.end()));
        bool grey = false;
        for (unsigned char v : picture.pixels)
            grey = grey || (v != 0 && v != 255);
        EXPECT_EQ(grey, c.artefacts);
    }
}

TEST(JpegTripTest, LibraryErrorsBecomeExceptions)
{
    const std::uint8_t notJpeg[] = {'B', 'M', 0, 0};
    try {
        Symbol::decodeJpeg(notJpeg, sizeof notJpeg);
        ADD_FAILURE() << "no error";
    } catch (const Base::UserError &error) {
        EXPECT_STREQ(error.what(), "JPEG error: Not a JPEG file: starts with 0x42 0x4d");
    }
    // An empty picture is refused when the compressor starts.
    EXPECT_THROW(Symbol::JpegEncoder(0, 0), Base::UserError);
}
