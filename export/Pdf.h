#pragma once

#include "export/PictureFormat.h"

#include <cstdint>
#include <vector>

namespace Export {

/// PDF: the symbol drawn on a page its size, in any colours; read back with
/// Poppler's pdftoppm.
extern const PictureFormat PdfFormat;

/// The symbol as a one-page PDF file the size of the symbol (see moduleMm, at
/// `scale` pixels a module when no size is given), its dark modules one filled
/// path of runs over the background, drawn in module units under one
/// transform, translucent colours with their transparency. No date of
/// making: the same symbol gives the same bytes.
/// With a logo, its pixels (Logo::embedded) as an image with a soft mask for
/// its transparency, over `pad`, whose modules the raster has light.
/// @throws Base::UserError when the page would be below MinPageSidePt or above MaxPageSidePt
std::vector<std::uint8_t> pdfOf(const Symbol::SymbolRaster &raster, const Appearance &appearance,
                                int scale, const Logo *logo = nullptr, const LogoPad &pad = {});

} // namespace Export
