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

bool decompress(jpeg_decompress_struct &cinfo, ErrorManager &manager, const std::uint8_t *data,
                std::size_t size, RgbImage &image)
{
    if (setjmp(manager.jump))
        return false;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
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

} // namespace

// Every call into libjpeg returns here through the error manager's jump: the
// functions below hold nothing that needs destroying when they set it.
struct JpegEncoder::State
{
    ErrorManager manager;
    jpeg_compress_struct cinfo;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    bool created = false;

    ~State()
    {
        if (created)
            jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

JpegEncoder::JpegEncoder(int width, int height)
    : m_state(std::make_unique<State>())
{
    State &s = *m_state;
    installErrorManager(s.manager, reinterpret_cast<j_common_ptr>(&s.cinfo));
    if (setjmp(s.manager.jump))
        throw jpegError(s.manager);
    jpeg_create_compress(&s.cinfo);
    s.created = true;
    jpeg_mem_dest(&s.cinfo, &s.buffer, &s.size);
    setTripSettings(s.cinfo, width, height);
    jpeg_start_compress(&s.cinfo, TRUE);
}

JpegEncoder::~JpegEncoder() = default;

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
    if (!decompress(d.cinfo, d.manager, data, size, image))
        throw jpegError(d.manager);
    return image;
}

} // namespace Symbol
