// The preview's JPEG trip, computed here with libjpeg itself and the settings
// written out, against the pipeline's result.

#include "symbol/JpegCodec.h"
#include "symbol/PreviewPipeline.h"
#include "toolkit/UserError.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <qrencode.h>

#include <algorithm>
#include <cstdlib>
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

std::vector<unsigned char> jpegTrip(const std::vector<unsigned char> &rgb, int side)
{
    jpeg_compress_struct c;
    jpeg_error_mgr cerr;
    c.err = jpeg_std_error(&cerr);
    jpeg_create_compress(&c);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = side;
    c.image_height = side;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    c.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<unsigned char *>(&rgb[std::size_t(c.next_scanline) * side * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);

    jpeg_decompress_struct d;
    jpeg_error_mgr derr;
    d.err = jpeg_std_error(&derr);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, buffer, size);
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_RGB;
    d.dct_method = JDCT_FLOAT;
    d.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&d);
    std::vector<unsigned char> out(std::size_t(d.output_width) * d.output_height * 3);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = &out[std::size_t(d.output_scanline) * d.output_width * 3];
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    std::free(buffer);
    return out;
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
        const std::vector<unsigned char> expected = jpegTrip(paintRgb(*code, c.scale), side);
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
    } catch (const Toolkit::UserError &error) {
        EXPECT_STREQ(error.what(), "JPEG error: Not a JPEG file: starts with 0x42 0x4d");
    }
    // An empty picture is refused when the compressor starts.
    EXPECT_THROW(Symbol::JpegEncoder(0, 0, Symbol::PixelRows::Order::Rgb), Toolkit::UserError);
}
