#pragma once

#include <cstdint>

namespace Symbol {

class SymbolRaster;

// The painters of a raster's pixels, one module row at a time: the `scale`
// pixel rows of a module row are all alike, so each is painted once and
// stands for all of them.

/// Writes the pixel row of module row `moduleRow` into `row`: side() pixels
/// of three bytes (red, green, blue, all alike), 0 for dark and 255 for
/// light.
void paintRgbRow(const SymbolRaster &raster, int moduleRow, std::uint8_t *row);

/// Writes the same row as bits, 8 pixels a byte, the first pixel in the high
/// bit, 1 for dark, into `bits` (`pixels` / 8 bytes, `pixels` a multiple of 8
/// of at least side()); pixels past the side repeat the last one.
void paintBitRow(const SymbolRaster &raster, int moduleRow, std::uint8_t *bits, int pixels);

} // namespace Symbol
