#include "export/read/Readers.h"

#include "export/Logo.h"
#include "export/read/PngBytes.h"

#include <csetjmp>
#include <vector>

#include <png.h>

namespace Export {

namespace {

struct PngSource
{
    PngBytes file;
    std::string error;
    bool outOfMemory = false; ///< the caller had no room for the pixels
};

void onError(png_structp png, png_const_charp message)
{
    static_cast<PngSource *>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Every call into libpng returns here through its jump, to a frame that
// holds only references and plain values.
bool readPngLogo(png_structp png, png_infop info, PngSource &source, const PngLogoRoom &room,
                 std::vector<png_bytep> &rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &source.file, readPngBytes);
    png_set_user_limits(png, MaxLogoSide, MaxLogoSide);
    png_set_chunk_malloc_max(png, MaxLogoBytes);
    png_read_info(png, info);
    // Whatever the file holds, as 8-bit RGBA with the colours as written
    // (viewers take PNG colours as sRGB); interlaced files are put together.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4)
        png_error(png, "unexpected pixel layout");
    // The pixels' room is asked for only once the header has been read.
    std::uint8_t *pixels = room(int(width), int(height));
    if (!pixels) {
        source.outOfMemory = true;
        png_error(png, "out of memory");
    }
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels + std::size_t(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

PngLogoRead pngLogoPixels(std::span<const std::uint8_t> png, const PngLogoRoom &room,
                          std::string &why)
{
    PngSource source{{png}, {}, false};
    png_structp reader =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onError, onWarning);
    png_infop info = reader ? png_create_info_struct(reader) : nullptr;
    if (!info) {
        png_destroy_read_struct(&reader, nullptr, nullptr);
        return PngLogoRead::OutOfMemory;
    }
    // Freed however the reading ends (a row table that cannot be had throws).
    struct Held
    {
        png_structp &reader;
        png_infop &info;
        ~Held() { png_destroy_read_struct(&reader, &info, nullptr); }
    } held{reader, info};
    std::vector<png_bytep> rows;
    const bool done = readPngLogo(reader, info, source, room, rows);
    if (source.outOfMemory)
        return PngLogoRead::OutOfMemory;
    if (!done) {
        why = source.error;
        return PngLogoRead::Refused;
    }
    return PngLogoRead::Done;
}

} // namespace Export
