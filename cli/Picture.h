#pragma once

#include "cli/Options.h"
#include "symbol/SymbolRaster.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Cli {

/// The symbol of `data` as the options ask, at the pixels a module its
/// format paints (PNG with --size: those that give the size at the dpi; a
/// drawn format: 1, its size given by the scale). status() tells whether it
/// could be made.
/// @throws Toolkit::UserError when --size is too small or too large for a PNG
///         picture
Symbol::SymbolRaster rasterFor(const Options &options, std::string_view data);

/// The picture file of `raster` in the options' format.
/// @throws Toolkit::UserError with the reason; std::bad_alloc
std::vector<std::uint8_t> pictureBytes(const Options &options, const Symbol::SymbolRaster &raster);

/// Makes the picture of one text (any bytes: a NUL makes it 8-bit data) as
/// the options ask and writes it to `output` (a file, replaced safely, or "-"
/// for standard output); with --verify, reads it back first and writes
/// nothing when it does not read as the text.
/// @throws Toolkit::UserError with the reason; std::bad_alloc
void makePicture(const Options &options, const std::string &text, const std::string &output);

} // namespace Cli
