#include "symbol/JpegCodec.h"

#include "base/UserError.h"
#include "symbol/JpegCommon.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <jpeglib.h>

namespace Symbol {

namespace {

// Every call into libjpeg, from jpeg_create_decompress on, returns here
// through the error manager's jump, to a frame that holds only references.
bool decompress(Decompression &d, const std::uint8_t *data, std::size_t size, RgbImage &image)
{
    jpeg_decompress_struct &cinfo = d.cinfo;
    if (setjmp(d.manager.jump))
        return false;
    createDecompress(d, data, size);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&cinfo);
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    image.pixels.resize(image.rowBytes() * std::size_t(image.height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.pixels.data() + cinfo.output_scanline * image.rowBytes();
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

// The same, for jpeg_create_compress and the start of a compression.
bool start(Compression &c, int width, int height)
{
    if (setjmp(c.manager.jump))
        return false;
    createCompress(c);
    setTripSettings(c.cinfo, width, height);
    jpeg_start_compress(&c.cinfo, TRUE);
    return true;
}

} // namespace

struct JpegEncoder::State : Compression
{
};

JpegEncoder::JpegEncoder(int width, int height)
    : m_state(std::make_unique<State>())
{
    if (!start(*m_state, width, height))
        throw jpegError(m_state->manager);
}

JpegEncoder::~JpegEncoder() = default;

// The frames below hold only references and plain values when they set the
// jump, and throw nothing but the library's error.
void JpegEncoder::writeRow(const std::uint8_t *row)
{
    State &s = *m_state;
    JSAMPROW sample = const_cast<JSAMPROW>(row);
    if (setjmp(s.manager.jump))
        throw jpegError(s.manager);
    jpeg_write_scanlines(&s.cinfo, &sample, 1);
}

std::vector<std::uint8_t> JpegEncoder::finish()
{
    State &s = *m_state;
    if (setjmp(s.manager.jump))
        throw jpegError(s.manager);
    jpeg_finish_compress(&s.cinfo);
    return {s.buffer, s.buffer + s.size};
}

std::vector<std::uint8_t> encodeJpeg(const PixelRows &rows)
{
    JpegEncoder encoder(rows.width, rows.height);
    for (int y = 0; y < rows.height; ++y)
        encoder.writeRow(rows.first + y * rows.stride);
    return encoder.finish();
}

RgbImage decodeJpeg(const std::uint8_t *data, std::size_t size)
{
    Decompression d;
    RgbImage image;
    if (!decompress(d, data, size, image))
        throw jpegError(d.manager);
    return image;
}

} // namespace Symbol
