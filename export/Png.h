#pragma once

#include "export/PictureFormat.h"

#include <cstdint>
#include <vector>

namespace Export {

/// PNG: the exact raster, lossless, in any colours, at a size; read back
/// with libpng.
extern const PictureFormat PngFormat;

/// The fewest pixels a module a PNG picture of a given size gets.
inline constexpr int MinPixelsPerModule = 3;

/// The pixels a module of a PNG picture: `scale`, or with a size the whole
/// number of pixels nearest to it at the dpi (300 unless given).
/// @throws Base::UserError when the size leaves fewer than
///         MinPixelsPerModule, naming the smallest size that works
int pngScale(const Appearance &appearance, int modules, int scale);

/// The symbol as a PNG file at the raster's scale, lossless: 1-bit greyscale
/// for black on white, else a 1-bit palette of the two colours (with their
/// transparency). With a size, the density (pHYs) makes the pixels that size;
/// with only a dpi, it is the dpi.
/// With a logo, 8-bit colour, the logo's pixels laid over `pad` (whose
/// modules the raster has light).
/// @throws Base::UserError "PNG error: ..."
std::vector<std::uint8_t> pngOf(const Symbol::SymbolRaster &raster, const Appearance &appearance,
                                const Logo *logo = nullptr, const LogoPad &pad = {});

/// `width` x `height` pixels of 8-bit RGBA (not premultiplied, sRGB, row by
/// row from the top) as a PNG file of 8-bit RGBA: what an SVG picture embeds
/// of a PNG logo.
/// @throws Base::UserError "PNG error: ..."
std::vector<std::uint8_t> rgbaPng(int width, int height, const std::uint8_t *pixels);

} // namespace Export
