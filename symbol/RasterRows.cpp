/*
 * Paints one module row of a SymbolRaster as one pixel row, three bytes a pixel or packed bits,
 * which the caller repeats scale times; both painters make the row light first and then mark only
 * the dark modules, scale pixels each.
 */
#include "symbol/RasterRows.h"

#include "symbol/SymbolRaster.h"

#include <cstring>

namespace Symbol {

namespace {

/// Sets the bits of pixels [from, to).
void setBits(std::uint8_t *row, int from, int to)
{
    // Sets single bits up to a byte boundary, then whole 0xFF bytes, then the tail: from 3 to 21
    // sets bits 3 to 7, one full byte, then bits 16 to 20.
    while (from < to && from % 8 != 0) {
        row[from / 8] |= std::uint8_t(0x80 >> (from % 8));
        ++from;
    }
    if (to - from >= 8) {
        std::memset(row + from / 8, 0xFF, std::size_t((to - from) / 8));
        from += (to - from) / 8 * 8;
    }
    for (; from < to; ++from)
        row[from / 8] |= std::uint8_t(0x80 >> (from % 8));
}

} // namespace

void paintRgbRow(const SymbolRaster &raster, int moduleRow, std::uint8_t *row)
{
    const std::size_t blockBytes = std::size_t(raster.scale()) * 3;
    // White first, in one go; then the dark modules.
    std::memset(row, 255, blockBytes * std::size_t(raster.modules()));
    for (int x = 0; x < raster.modules(); ++x) {
        if (raster.isDark(x, moduleRow))
            std::memset(row + std::size_t(x) * blockBytes, 0, blockBytes);
    }
}

void paintBitRow(const SymbolRaster &raster, int moduleRow, std::uint8_t *bits, int pixels)
{
    // The row must be cleared first because setBits only ORs bits in.
    std::memset(bits, 0, std::size_t(pixels) / 8);
    const int scale = raster.scale();
    for (int x = 0; x < raster.modules(); ++x) {
        if (raster.isDark(x, moduleRow))
            setBits(bits, x * scale, (x + 1) * scale);
    }
    if (raster.isDark(raster.modules() - 1, moduleRow))
        setBits(bits, raster.side(), pixels);
}

} // namespace Symbol
