#pragma once

#include "cli/Options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Symbol {
class SymbolRaster;
}

namespace Cli {

/// Reads a written picture back with a real QR Code reader and returns the
/// bytes it decodes, or nullopt when it finds no symbol. Raster files are
/// decoded from their bytes; SVG and UTF-8 from their text at 4 pixels a
/// module; PDF and EPS as the same drawing rendered at 4 pixels a module.
std::optional<std::string> readBack(const Options &options, const Symbol::SymbolRaster &raster,
                                    const std::vector<std::uint8_t> &bytes);

} // namespace Cli
