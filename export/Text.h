#pragma once

#include "export/GreyImage.h"
#include "export/PictureFormat.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Export {

/// utf8 (.txt): the symbol in half blocks for a terminal; read back from
/// them.
extern const PictureFormat TextFormat;

/// The symbol for a terminal in UTF-8: two module rows a line with the
/// half-block characters, ink for dark modules (for dark text on a light
/// terminal), or for light ones with `invert` (for a dark terminal).
std::string textOf(const Symbol::SymbolRaster &raster, bool invert);

/// textOf's output read back as a terminal shows it (ink black on white, or
/// with `invert` white on black): `pixels` a module; nullopt for anything
/// that is not a square of half blocks, one line of cells for two module
/// rows, each line ended by a line break.
std::optional<GreyImage> greyOfText(const std::string &text, bool invert, int pixels);

} // namespace Export
