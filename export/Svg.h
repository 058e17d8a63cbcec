#pragma once

#include "export/PictureFormat.h"

#include <string>

namespace Export {

/// SVG: the symbol drawn, in any colours, at a size; read back with
/// librsvg.
extern const PictureFormat SvgFormat;

/// The largest side of an SVG picture, in CSS pixels (96 an inch, about
/// 264 m): far inside what renderers place exactly.
inline constexpr double MaxSvgSidePx = 1000000;

/// The symbol as an SVG document: one path stroking the dark modules' runs,
/// row by row along the rows' centres, 1 module wide, with relative moves
/// and the fewest digits; over a background square (none when the
/// background is wholly transparent), with crisp edges. The view box is in
/// modules; width and height are in millimetres when a size or a dpi is
/// given, else in pixels at `scale` pixels a module. Lengths are plain
/// decimals, never exponents; colours are "#rgb" where that is exact.
/// With a logo, an <image> of it (a data: URI of its SVG document or of its
/// pixels as PNG) over `pad`, whose modules the raster has light.
/// @throws Base::UserError when a side would be below MinPageSidePt or
///         above MaxSvgSidePx
std::string svgOf(const Symbol::SymbolRaster &raster, const Appearance &appearance, int scale,
                  const Logo *logo = nullptr, const LogoPad &pad = {});

} // namespace Export
