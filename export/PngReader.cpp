#include "export/PngReader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>

#include <png.h>

namespace Export {

namespace {

struct Source
{
    const std::vector<std::uint8_t> &bytes;
    std::size_t at = 0;
};

void readData(png_structp png, png_bytep data, png_size_t size)
{
    auto *source = static_cast<Source *>(png_get_io_ptr(png));
    if (size > source->bytes.size() - source->at)
        png_error(png, "file too short");
    std::memcpy(data, source->bytes.data() + source->at, size);
    source->at += size;
}

void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Every call into libpng returns here through its jump, to a frame that
// holds only references and plain values.
bool read(png_structp png, png_infop info, Source &source, GreyImage &out,
          std::vector<png_byte> &row, png_uint_32 &width, png_uint_32 &height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, readData);
    png_read_info(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return false;
    // Whatever the file holds, as 8-bit RGBA with the colours as written
    // (no gamma applied): viewers take PNG colours as sRGB.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4)
        return false;
    row.resize(std::size_t(width) * 4);
    int next = 0; // the next output row to fill
    for (png_uint_32 y = 0; y < height && next < out.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (; next < out.height && png_uint_32(under(next, height, out.height)) == y; ++next) {
            std::uint8_t *target = &out.pixels[std::size_t(next) * std::size_t(out.width)];
            for (int x = 0; x < out.width; ++x) {
                const png_byte *p = &row[std::size_t(under(x, width, out.width)) * 4];
                target[x] = greyOver(p[0], p[1], p[2], p[3]);
            }
        }
    }
    return next == out.height;
}

} // namespace

std::optional<GreyImage> readPng(const std::vector<std::uint8_t> &bytes, int side, int *width,
                                 int *height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    Source source{bytes};
    GreyImage out{side, side, std::vector<std::uint8_t>(std::size_t(side) * std::size_t(side))};
    std::vector<png_byte> row;
    png_uint_32 fileWidth = 0, fileHeight = 0;
    const bool done = read(png, info, source, out, row, fileWidth, fileHeight);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!done)
        return std::nullopt;
    if (width)
        *width = int(std::min<png_uint_32>(fileWidth, INT32_MAX));
    if (height)
        *height = int(std::min<png_uint_32>(fileHeight, INT32_MAX));
    return out;
}

} // namespace Export
