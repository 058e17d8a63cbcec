#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Symbol {
class SymbolRaster;
}

namespace Export {

/// The symbol for a terminal in UTF-8: two module rows a line with the
/// half-block characters, ink for dark modules (for dark text on a light
/// terminal), or for light ones with `invert` (for a dark terminal).
std::string textOf(const Symbol::SymbolRaster &raster, bool invert);

/// The modules of textOf's output, for reading back: 8-bit grey, `pixels`
/// a module; nullopt for anything else.
std::optional<std::vector<std::uint8_t>> greyOfText(const std::string &text, bool invert,
                                                    int pixels, int &side);

} // namespace Export
