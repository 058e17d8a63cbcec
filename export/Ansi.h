#pragma once

#include "export/GreyImage.h"
#include "export/PictureFormat.h"

#include <optional>
#include <string>

namespace Export {

/// ansi: the symbol for a terminal in colour: the half blocks of utf8, two
/// module rows a line, each line in the 24-bit colours of the appearance
/// (dark modules the ink, light ones the cell's background; a wholly
/// transparent background leaves the terminal's own); read back from them.
extern const PictureFormat AnsiFormat;

/// The colour terminal text of the raster.
std::string ansiOf(const Symbol::SymbolRaster &raster, const Appearance &appearance);

/// ansiOf's output as a terminal shows it over white: `pixels` a module, each
/// module in the grey of its colour (Export::seenGreys); nullopt for
/// anything else, lines of other colours included.
std::optional<GreyImage> greyOfAnsi(const std::string &text, int pixels);

} // namespace Export
