#pragma once

#include "export/Appearance.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Symbol {
class SymbolRaster;
}

namespace Export {

/// The symbol as an SVG document: one path of the dark modules' runs, row by
/// row, over a background rectangle (none when the background is wholly
/// transparent), with crisp edges. The view box is in modules; width and
/// height are in millimetres when a size or a dpi is given, else in pixels
/// at the scale.
std::string svgOf(const Symbol::SymbolRaster &raster, const Appearance &appearance);

/// The modules of an SVG document as svgOf writes it, for reading back: 8-bit
/// grey, `pixels` a module, light 255 and dark 0; nullopt for anything else.
std::optional<std::vector<std::uint8_t>> greyOfSvg(const std::string &svg, int pixels, int &side);

} // namespace Export
