#include "export/Png.h"

#include "symbol/SymbolRaster.h"
#include "toolkit/UserError.h"

#include <csetjmp>
#include <cstring>
#include <string>

#include <png.h>

namespace Export {

namespace {

struct Sink
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    bool grey = false; ///< 1-bit greyscale rather than a palette
};

void writeData(png_structp png, png_bytep data, png_size_t size)
{
    auto *sink = static_cast<Sink *>(png_get_io_ptr(png));
    sink->bytes.insert(sink->bytes.end(), data, data + size);
}

void flushData(png_structp) {}

void onError(png_structp png, png_const_charp message)
{
    auto *sink = static_cast<Sink *>(png_get_error_ptr(png));
    sink->error = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

bool blackOnWhite(const Appearance &a)
{
    return a.foreground == Colour{0, 0, 0, 255} && a.background == Colour{255, 255, 255, 255};
}

// Every call into libpng returns here through its jump, to a frame that
// holds only references and plain values.
bool writePng(png_structp png, png_infop info, const Symbol::SymbolRaster &raster,
              const Appearance &appearance, Sink &sink, std::vector<std::uint8_t> &row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const int side = raster.side();
    png_set_write_fn(png, &sink, writeData, flushData);
    png_set_IHDR(png, info, png_uint_32(side), png_uint_32(side), 1,
                 sink.grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!sink.grey) {
        // Index 0 the background, 1 the foreground: a dark module is a 1 bit.
        const Colour &bg = appearance.background;
        const Colour &fg = appearance.foreground;
        png_color palette[2] = {{bg.r, bg.g, bg.b}, {fg.r, fg.g, fg.b}};
        png_set_PLTE(png, info, palette, 2);
        if (!bg.opaque() || !fg.opaque()) {
            png_byte alpha[2] = {bg.a, fg.a};
            png_set_tRNS(png, info, alpha, 2, nullptr);
        }
    }
    if (appearance.dpi) {
        const auto perMetre = png_uint_32(*appearance.dpi / 0.0254 + 0.5);
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    }
    // Each module row repeats its pixel row scale times: the Up filter turns
    // the repeats into zeros, which deflate packs at its middle level about
    // as small as at its highest, in a third of the time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < raster.modules(); ++y) {
        raster.paintBitRow(y, row.data(), int(row.size() * 8));
        if (sink.grey) {
            // In greyscale a 0 bit is black.
            for (std::uint8_t &b : row)
                b = std::uint8_t(~b);
        }
        for (int i = 0; i < raster.scale(); ++i)
            png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

} // namespace

std::vector<std::uint8_t> pngOf(const Symbol::SymbolRaster &raster, const Appearance &appearance)
{
    Sink sink;
    sink.grey = blackOnWhite(appearance);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw Toolkit::UserError("PNG error: out of memory");
    }
    std::vector<std::uint8_t> row(std::size_t(raster.side() + 7) / 8);
    const bool written = writePng(png, info, raster, appearance, sink, row);
    png_destroy_write_struct(&png, &info);
    if (!written)
        throw Toolkit::UserError("PNG error: " + sink.error);
    return std::move(sink.bytes);
}

std::vector<std::uint8_t> greyOfPng(const std::vector<std::uint8_t> &bytes, int &width, int &height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    image.format = PNG_FORMAT_GRAY;
    std::vector<std::uint8_t> grey(PNG_IMAGE_SIZE(image));
    // Transparent parts over white, as on paper.
    png_color white = {255, 255, 255};
    if (!png_image_finish_read(&image, &white, grey.data(), 0, nullptr))
        return {};
    width = int(image.width);
    height = int(image.height);
    return grey;
}

} // namespace Export
