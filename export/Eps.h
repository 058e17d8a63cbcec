#pragma once

#include "export/PictureFormat.h"

#include <cstdint>
#include <vector>

namespace Export {

/// EPS: the symbol drawn on a page its size, in opaque colours; read back
/// with Ghostscript's gs.
extern const PictureFormat EpsFormat;

/// The symbol as an EPS file (PostScript level 2) the size of the symbol (see
/// moduleMm, at `scale` pixels a module when no size is given): its dark
/// modules one filled path of runs over the background. %%BoundingBox is the
/// page rounded outward to whole points, %%HiResBoundingBox the exact page.
/// No date of making, unless SOURCE_DATE_EPOCH gives one, so the same symbol
/// gives the same bytes.
/// With a logo, its pixels (Logo::embedded) composed over the background as
/// an RGB image, over `pad`, whose modules the raster has light.
/// @throws Base::UserError for a translucent colour (PostScript has no
///         transparency; a wholly transparent background is left out), or
///         when the page would be below MinPageSidePt or above MaxPageSidePt
std::vector<std::uint8_t> epsOf(const Symbol::SymbolRaster &raster, const Appearance &appearance,
                                int scale, const Logo *logo = nullptr, const LogoPad &pad = {});

} // namespace Export
