#include "export/Png.h"

#include "base/UserError.h"
#include "export/PictureSink.h"
#include "export/PngReader.h"
#include "symbol/RasterRows.h"
#include "symbol/SymbolRaster.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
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
        // As in the drawn formats, a dark module is the foreground laid over
        // the background.
        const Colour &bg = appearance.background;
        const Colour fg = over(appearance.foreground, bg);
        png_color palette[2] = {{bg.r, bg.g, bg.b}, {fg.r, fg.g, fg.b}};
        png_set_PLTE(png, info, palette, 2);
        if (!bg.opaque() || !fg.opaque()) {
            png_byte alpha[2] = {bg.a, fg.a};
            png_set_tRNS(png, info, alpha, 2, nullptr);
        }
    }
    if (appearance.sizeMm || appearance.dpi) {
        // Pixels a metre: the side over the size asked for, which the whole
        // pixels a module rarely give at the dpi itself.
        const double perMetre = appearance.sizeMm ? side / (*appearance.sizeMm / 1000)
                                                  : *appearance.dpi / 0.0254;
        const auto density = png_uint_32(std::clamp(std::lround(perMetre), 1L, 0x7FFFFFFFL));
        png_set_pHYs(png, info, density, density, PNG_RESOLUTION_METER);
    }
    // Each module row repeats its pixel row scale times: the Up filter turns
    // the repeats into zeros, which deflate packs at its middle level about
    // as small as at its highest, in a third of the time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < raster.modules(); ++y) {
        Symbol::paintBitRow(raster, y, row.data(), int(row.size() * 8));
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

// The symbol with its logo, in 8-bit colour: RGB, or RGBA when a colour is
// translucent. The logo is composed over the pad in sRGB, as viewers do.
bool writeLogoPng(png_structp png, png_infop info, const Symbol::SymbolRaster &raster,
                  const Appearance &appearance, const Rgba &logo, int room0, Sink &sink,
                  std::vector<std::uint8_t> &row)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const int side = raster.side(), scale = raster.scale();
    const Colour &bg = appearance.background;
    const Colour fg = over(appearance.foreground, bg);
    const bool alpha = !bg.opaque() || !fg.opaque();
    const std::size_t channels = alpha ? 4 : 3;
    png_set_write_fn(png, &sink, writeData, flushData);
    png_set_IHDR(png, info, png_uint_32(side), png_uint_32(side), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (appearance.sizeMm || appearance.dpi) {
        const double perMetre = appearance.sizeMm ? side / (*appearance.sizeMm / 1000)
                                                  : *appearance.dpi / 0.0254;
        const auto density = png_uint_32(std::clamp(std::lround(perMetre), 1L, 0x7FFFFFFFL));
        png_set_pHYs(png, info, density, density, PNG_RESOLUTION_METER);
    }
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    row.resize(std::size_t(side) * channels);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            Colour c = raster.isDark(x / scale, y / scale) ? fg : bg;
            const int lx = x - room0, ly = y - room0;
            if (lx >= 0 && ly >= 0 && lx < logo.width && ly < logo.height) {
                const std::uint8_t *p =
                    &logo.pixels[(std::size_t(ly) * std::size_t(logo.width) + std::size_t(lx)) * 4];
                c = over(Colour{p[0], p[1], p[2], p[3]}, c);
            }
            std::uint8_t *q = &row[std::size_t(x) * channels];
            q[0] = c.r;
            q[1] = c.g;
            q[2] = c.b;
            if (alpha)
                q[3] = c.a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

constexpr std::string_view Names[] = {"png"};

// With a size, the pixels a module are those that give the size at the dpi.
Symbol::SymbolRaster raster(std::string_view data, const Symbol::Encoding &encoding,
                            const Appearance &appearance, int scale)
{
    if (!appearance.sizeMm)
        return {data, scale, encoding};
    const Symbol::SymbolRaster probe(data, 1, encoding);
    if (probe.status() != Symbol::SymbolStatus::Ok)
        return probe;
    Symbol::SymbolRaster sized(data, pngScale(appearance, probe.modules(), scale), encoding);
    if (sized.status() == Symbol::SymbolStatus::PictureTooLarge)
        throw Base::UserError("The size is too large for a PNG picture at "
                              + decimal(appearance.dpi.value_or(300), 2)
                              + " dpi: give a smaller size or a lower --dpi.");
    return sized;
}

void write(const PictureRequest &request, PictureSink &sink)
{
    sink.writeAll(pngOf(request.raster, request.appearance, request.logo, request.pad));
}

std::optional<ReadBack> readBack(const std::vector<std::uint8_t> &png, const ReadRequest &request)
{
    ReadBack read;
    std::optional<GreyImage> image = readPng(png, request.side(), &read.width, &read.height);
    if (!image)
        return std::nullopt;
    read.image = std::move(*image);
    return read;
}

} // namespace

constinit const PictureFormat PngFormat = {
    .name = "png",
    .names = Names,
    .takes = {.colours = true, .dpi = true, .size = true, .dpiWithSize = true, .logo = true},
    .painted = true,
    .reader = "libpng",
    .raster = raster,
    .write = write,
    .readBack = readBack,
};

int pngScale(const Appearance &appearance, int modules, int scale)
{
    if (!appearance.sizeMm)
        return scale;
    const double dpi = appearance.dpi.value_or(300);
    const double pixels = *appearance.sizeMm / 25.4 * dpi / modules;
    if (pixels < MinPixelsPerModule - 0.5) {
        // The smallest size whose modules round to the fewest pixels, in
        // whole tenths of a millimetre.
        const double smallest = std::ceil((MinPixelsPerModule - 0.5) * modules / dpi * 254) / 10;
        throw Base::UserError("The size is too small: the symbol's " + std::to_string(modules)
                              + " modules would get fewer than "
                              + std::to_string(MinPixelsPerModule) + " pixels each at "
                              + decimal(dpi, 2) + " dpi; " + decimal(smallest, 1)
                              + "mm or more works.");
    }
    if (pixels > 1e6)
        return 1000000; // far past any picture the raster takes
    return int(std::lround(pixels));
}

std::vector<std::uint8_t> pngOf(const Symbol::SymbolRaster &raster, const Appearance &appearance,
                                const Logo *logo, const LogoPad &pad)
{
    // The logo's room: the pad but half a module at each edge.
    const int scale = raster.scale();
    const int room0 = int(std::lround((pad.first + 0.5) * scale));
    const int room = int(std::lround((pad.first + pad.side - 0.5) * scale)) - room0;
    const Rgba pixels = logo && room > 0 ? logo->at(room, room) : Rgba{};
    Sink sink;
    sink.grey = blackOnWhite(appearance);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw Base::UserError("PNG error: out of memory");
    }
    std::vector<std::uint8_t> row(std::size_t(raster.side() + 7) / 8);
    bool written = false;
    if (logo) {
        written = writeLogoPng(png, info, raster, appearance, pixels, room0, sink, row);
    } else {
        written = writePng(png, info, raster, appearance, sink, row);
    }
    png_destroy_write_struct(&png, &info);
    if (!written)
        throw Base::UserError("PNG error: " + sink.error);
    return std::move(sink.bytes);
}

} // namespace Export
