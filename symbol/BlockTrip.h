#pragma once

#include "symbol/RgbImage.h"

namespace Symbol {

class SymbolRaster;

/// The preview's JPEG trip (see makePreviewImage) made 8 x 8 block by block.
///
/// The raster is pure black and white, so both chroma planes of its JPEG are
/// 128 throughout and each 8 x 8 block of the decoded picture depends only on
/// the same block of the raster (edge blocks padded as libjpeg pads them, by
/// repeating the last column and row). The decoded picture is therefore put
/// together from a table of decoded blocks keyed by their 64 pixels; the
/// blocks the table lacks are decoded by libjpeg itself, all of them in one
/// small batch picture through the same settings, so every pixel is still
/// libjpeg's own.
///
/// @return false, with `picture` untouched, where memoising would not pay
///         (most blocks distinct, as at small scales) or where libjpeg's
///         output is not grey as the rule above needs; the plain trip must
///         run then
/// @throws Base::UserError when libjpeg fails; std::bad_alloc
bool blockTrip(const SymbolRaster &raster, RgbImage &picture);

/// blockTrip, also where it does not pay (for tests and benchmarks).
bool blockTripAlways(const SymbolRaster &raster, RgbImage &picture);

/// The plain JPEG trip: the whole raster through the encoder and back.
/// @throws Base::UserError when libjpeg fails; std::bad_alloc
RgbImage plainTrip(const SymbolRaster &raster);

} // namespace Symbol
