#include "export/Png.h"

#include "base/UserError.h"
#include "export/Deflate.h"
#include "export/PictureSink.h"
#include "export/PngReader.h"
#include "symbol/RasterRows.h"
#include "symbol/SymbolRaster.h"

#include <libdeflate.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

namespace Export {

namespace {

using Bytes = std::vector<std::uint8_t>;

bool blackOnWhite(const Appearance &a)
{
    return a.foreground == Colour{0, 0, 0, 255} && a.background == Colour{255, 255, 255, 255};
}

void put32(Bytes &out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

// One chunk: its length, its type, its data and the CRC of type and data.
void putChunk(Bytes &out, const char (&type)[5], const std::uint8_t *data, std::size_t size)
{
    put32(out, std::uint32_t(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    put32(out, std::uint32_t(libdeflate_crc32(0, out.data() + typeAt, size + 4)));
}

void putChunk(Bytes &out, const char (&type)[5], const Bytes &data)
{
    putChunk(out, type, data.data(), data.size());
}

// The PNG row filters the writer uses: a row as it is, or the difference
// from the row above (all zeros for a repeated row).
enum Filter : std::uint8_t { None = 0, Up = 2 };

// How the rows are filtered: all unfiltered; a module row's first pixel row
// unfiltered and the rows repeating it Up; or all Up.
enum class Rows { None, UpRepeats, Up };

// The image data before deflate: each pixel row behind its filter byte.
// With `firstOnly`, only each module row's first pixel row: a sample of the
// whole, `scale` times smaller.
Bytes filteredRows(const Symbol::SymbolRaster &raster, bool grey, Rows rows, bool firstOnly = false)
{
    const std::size_t rowBytes = std::size_t(raster.side() + 7) / 8;
    const int scale = firstOnly ? 1 : raster.scale();
    Bytes raw(std::size_t(raster.modules()) * std::size_t(scale) * (rowBytes + 1));
    Bytes previous(rowBytes), row(rowBytes);
    std::uint8_t *at = raw.data();
    for (int y = 0; y < raster.modules(); ++y) {
        Symbol::paintBitRow(raster, y, row.data(), int(rowBytes * 8));
        if (grey) {
            // In greyscale a 0 bit is black.
            for (std::uint8_t &b : row)
                b = std::uint8_t(~b);
        }
        if (rows == Rows::Up) {
            *at = Up;
            for (std::size_t i = 0; i < rowBytes; ++i)
                at[1 + i] = std::uint8_t(row[i] - previous[i]);
        } else {
            *at = None;
            std::copy(row.begin(), row.end(), at + 1);
        }
        at += rowBytes + 1;
        for (int i = 1; i < scale; ++i, at += rowBytes + 1) {
            if (rows == Rows::None) {
                *at = None;
                std::copy(row.begin(), row.end(), at + 1);
            } else {
                *at = Up; // the vector is zeroed: the differences are already there
            }
        }
        std::swap(row, previous);
    }
    return raw;
}

// The smallest image data the writer finds in the time a picture may take.
// Measured on symbols of versions 1 to 40 at 1 to 8 pixels a module, of
// random and of repetitive texts (a module row's pixel rows repeat, so a
// row is mostly a copy of the one above or of itself a row back):
// - at 1 pixel a module unfiltered rows pack smallest, and level 12 takes
//   12 bytes (of 104 at version 1) off level 9 for a fraction of a
//   millisecond on rows this small;
// - at 2, unfiltered rows or the repeats filtered Up, whichever is smaller
//   (1 to 2 % apart either way on small pictures; above 8 KB of rows the
//   repeats Up won by 2 to 20 %, so only those), at level 9: 12 takes 10
//   times as long for under 1 %;
// - at 3 and more the highest levels take 5 to 50 times as long on the
//   repeats for a few per cent, and level 4 packs in half the time of 6
//   for 1 to 4 % more (version 40 at 8: 7113 bytes against 7049 for a
//   random text, 5625 against 5399 for a regular one, qrencode's files
//   7292 and 6855), so level 4; unfiltered rows are up to 30 %
//   smaller for most texts but all rows Up up to 20 % smaller for very
//   regular ones: a sample of one pixel row a module row, packed both ways
//   at the same level, chooses (at level 1 it chose wrong). Each packing
//   clears some 200 KB of tables, longer than packing a small picture:
//   pictures below 64 KB of rows are packed once, unfiltered.
// Sub, and filters chosen per row by the least sum of differences or the
// fewest non-zero bytes, were 2 to 40 % larger everywhere.
Bytes imageData(const Symbol::SymbolRaster &raster, bool grey)
{
    const std::size_t rawSize =
        std::size_t(raster.side()) * (std::size_t(raster.side() + 7) / 8 + 1);
    if (raster.scale() >= 3) {
        constexpr int level = 4;
        const bool up =
            rawSize > 65536
            && zlibPacked(level, filteredRows(raster, grey, Rows::Up, true)).size()
                   < zlibPacked(level, filteredRows(raster, grey, Rows::None, true)).size();
        return zlibPacked(level, filteredRows(raster, grey, up ? Rows::Up : Rows::None));
    }
    const int level = raster.scale() == 1 && rawSize <= 8192 ? 12 : 9;
    if (raster.scale() == 2 && rawSize > 8192)
        return zlibPacked(level, filteredRows(raster, grey, Rows::UpRepeats));
    Bytes best = zlibPacked(level, filteredRows(raster, grey, Rows::None));
    if (raster.scale() == 2) {
        Bytes up = zlibPacked(level, filteredRows(raster, grey, Rows::UpRepeats));
        if (up.size() < best.size())
            best = std::move(up);
    }
    return best;
}

// IHDR: `width` x `height` pixels, `depth` bits a sample of colour type
// `colourType`, deflate, adaptive filters, no interlace.
void putHeader(Bytes &out, std::uint32_t width, std::uint32_t height, std::uint8_t depth,
               std::uint8_t colourType)
{
    Bytes header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {depth, colourType, 0, 0, 0});
    putChunk(out, "IHDR", header);
}

void putHeader(Bytes &out, const Symbol::SymbolRaster &raster, std::uint8_t depth,
               std::uint8_t colourType)
{
    putHeader(out, std::uint32_t(raster.side()), std::uint32_t(raster.side()), depth, colourType);
}

// pHYs, when a size or a dpi is asked for.
void putDensity(Bytes &out, const Symbol::SymbolRaster &raster, const Appearance &appearance)
{
    if (!appearance.sizeMm && !appearance.dpi)
        return;
    // Pixels a metre: the side over the size asked for, which the whole
    // pixels a module rarely give at the dpi itself.
    const double perMetre = appearance.sizeMm ? raster.side() / (*appearance.sizeMm / 1000)
                                              : *appearance.dpi / 0.0254;
    const auto density = std::uint32_t(std::clamp(std::lround(perMetre), 1L, 0x7FFFFFFFL));
    Bytes physical;
    put32(physical, density);
    put32(physical, density);
    physical.push_back(1); // the unit: metres
    putChunk(out, "pHYs", physical);
}

// The packed rows in IDAT chunks, and the end.
void putImageData(Bytes &out, const Bytes &data)
{
    // A chunk holds at most 2^31 - 1 bytes.
    constexpr std::size_t MaxChunk = std::size_t(1) << 30;
    for (std::size_t at = 0; at < data.size(); at += MaxChunk)
        putChunk(out, "IDAT", data.data() + at, std::min(MaxChunk, data.size() - at));
    putChunk(out, "IEND", nullptr, 0);
}

Bytes writePng(const Symbol::SymbolRaster &raster, const Appearance &appearance)
{
    const bool grey = blackOnWhite(appearance);
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 1 bit a pixel, greyscale (0) or palette (3).
    putHeader(out, raster, 1, std::uint8_t(grey ? 0 : 3));
    if (!grey) {
        // Index 0 the background, 1 the foreground: a dark module is a 1 bit.
        // As in the drawn formats, a dark module is the foreground laid over
        // the background.
        const Colour &bg = appearance.background;
        const Colour fg = over(appearance.foreground, bg);
        putChunk(out, "PLTE", Bytes{bg.r, bg.g, bg.b, fg.r, fg.g, fg.b});
        if (!bg.opaque() || !fg.opaque())
            putChunk(out, "tRNS", Bytes{bg.a, fg.a});
    }
    putDensity(out, raster, appearance);
    putImageData(out, imageData(raster, grey));
    return out;
}

// The symbol with its logo, in 8-bit colour: RGB, or RGBA when a colour is
// translucent. The logo is composed over the pad in sRGB, as viewers do.
// Rows go unfiltered: such pictures are few and their bytes matter less than
// the symbol's own.
Bytes writeLogoPng(const Symbol::SymbolRaster &raster, const Appearance &appearance,
                   const Rgba &logo, int room0)
{
    const int side = raster.side(), scale = raster.scale();
    const Colour &bg = appearance.background;
    const Colour fg = over(appearance.foreground, bg);
    const bool alpha = !bg.opaque() || !fg.opaque();
    const std::size_t channels = alpha ? 4 : 3;
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putHeader(out, raster, std::uint8_t(8), std::uint8_t(alpha ? 6 : 2));
    putDensity(out, raster, appearance);
    const std::size_t rowBytes = std::size_t(side) * channels + 1;
    Bytes raw(rowBytes * std::size_t(side));
    for (int y = 0; y < side; ++y) {
        std::uint8_t *q = &raw[std::size_t(y) * rowBytes];
        *q++ = None;
        for (int x = 0; x < side; ++x, q += channels) {
            Colour c = raster.isDark(x / scale, y / scale) ? fg : bg;
            const int lx = x - room0, ly = y - room0;
            if (lx >= 0 && ly >= 0 && lx < logo.width && ly < logo.height) {
                const std::uint8_t *p =
                    &logo.pixels[(std::size_t(ly) * std::size_t(logo.width) + std::size_t(lx)) * 4];
                c = over(Colour{p[0], p[1], p[2], p[3]}, c);
            }
            q[0] = c.r;
            q[1] = c.g;
            q[2] = c.b;
            if (alpha)
                q[3] = c.a;
        }
    }
    putImageData(out, zlibPacked(6, raw));
    return out;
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

std::vector<std::uint8_t> rgbaPng(int width, int height, const std::uint8_t *pixels)
{
    if (width < 1 || height < 1)
        throw Base::UserError("PNG error: the picture is " + std::to_string(width) + " x "
                              + std::to_string(height) + " pixels");
    try {
        Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        putHeader(out, std::uint32_t(width), std::uint32_t(height), 8, 6);
        // The colours are sRGB's, as viewers take them (rendering intent
        // perceptual).
        putChunk(out, "sRGB", Bytes{0});
        const std::size_t rowBytes = std::size_t(width) * 4;
        Bytes raw((rowBytes + 1) * std::size_t(height));
        for (std::size_t y = 0; y < std::size_t(height); ++y) {
            std::uint8_t *row = &raw[y * (rowBytes + 1)];
            *row = None;
            std::copy(pixels + y * rowBytes, pixels + (y + 1) * rowBytes, row + 1);
        }
        putImageData(out, zlibPacked(6, raw));
        return out;
    } catch (const std::bad_alloc &) {
        throw Base::UserError("PNG error: out of memory");
    }
}

std::vector<std::uint8_t> pngOf(const Symbol::SymbolRaster &raster, const Appearance &appearance,
                                const Logo *logo, const LogoPad &pad)
{
    // The logo's room: the pad but half a module at each edge.
    const int scale = raster.scale();
    const int room0 = int(std::lround((pad.first + 0.5) * scale));
    const int room = int(std::lround((pad.first + pad.side - 0.5) * scale)) - room0;
    try {
        if (logo)
            return writeLogoPng(raster, appearance, room > 0 ? logo->at(room, room) : Rgba{},
                                room0);
        return writePng(raster, appearance);
    } catch (const std::bad_alloc &) {
        throw Base::UserError("PNG error: out of memory");
    }
}

} // namespace Export
