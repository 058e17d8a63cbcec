#pragma once

#include "export/Appearance.h"

#include <cstdint>
#include <vector>

namespace Symbol {
class SymbolRaster;
}

namespace Export {

/// The symbol as a PNG file, scale pixels a module, lossless: 1-bit greyscale
/// for black on white, else a 1-bit palette of the two colours (with their
/// transparency); a pHYs chunk when a dpi is given.
/// @throws Toolkit::UserError "PNG error: ..."
std::vector<std::uint8_t> pngOf(const Symbol::SymbolRaster &raster, const Appearance &appearance);

/// A PNG file as 8-bit grey pixels (transparency over white), for reading
/// back; empty when it cannot be read.
std::vector<std::uint8_t> greyOfPng(const std::vector<std::uint8_t> &png, int &width, int &height);

} // namespace Export
