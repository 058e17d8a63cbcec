#include "export/read/Readers.h"

#include "export/GreyImage.h"
#include "export/read/PngBytes.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <vector>

#include <png.h>

namespace Export {

namespace {

// The picture read: `side` x `side` grey pixels.
struct Target
{
    int side;
    std::uint8_t *grey;
};

void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Every call into libpng returns here through its jump, to a frame that
// holds only references and plain values.
bool read(png_structp png, png_infop info, PngBytes &source, const Target &out,
          std::vector<png_byte> &row, png_uint_32 &width, png_uint_32 &height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source, readPngBytes);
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
    for (png_uint_32 y = 0; y < height && next < out.side; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (; next < out.side && png_uint_32(under(next, height, out.side)) == y; ++next) {
            std::uint8_t *target = out.grey + std::size_t(next) * std::size_t(out.side);
            for (int x = 0; x < out.side; ++x) {
                const png_byte *p = &row[std::size_t(under(x, width, out.side)) * 4];
                target[x] = greyOver(p[0], p[1], p[2], p[3]);
            }
        }
    }
    return next == out.side;
}

} // namespace

bool pngAsGrey(std::span<const std::uint8_t> bytes, int side, std::uint8_t *grey, int &width,
               int &height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngBytes source{bytes};
    std::vector<png_byte> row;
    png_uint_32 fileWidth = 0, fileHeight = 0;
    const bool done = read(png, info, source, {side, grey}, row, fileWidth, fileHeight);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!done)
        return false;
    width = int(std::min<png_uint_32>(fileWidth, INT32_MAX));
    height = int(std::min<png_uint_32>(fileHeight, INT32_MAX));
    return true;
}

} // namespace Export
