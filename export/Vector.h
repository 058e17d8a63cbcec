#pragma once

#include "export/Appearance.h"

#include <cstdint>
#include <vector>

namespace Symbol {
class SymbolRaster;
}

namespace Export {

enum class VectorKind { Pdf, Eps };

/// The symbol as a one-page PDF or an EPS file the size of the symbol, its
/// dark modules one filled path of runs over the background (drawn by cairo).
/// @throws Toolkit::UserError "Cannot make the picture: <cairo's message>"
std::vector<std::uint8_t> vectorOf(const Symbol::SymbolRaster &raster, const Appearance &appearance,
                                   VectorKind kind);

/// The same drawing rendered to 8-bit grey, `pixels` a module, for reading
/// back what vectorOf draws.
std::vector<std::uint8_t> greyOfDrawing(const Symbol::SymbolRaster &raster,
                                        const Appearance &appearance, int pixels);

} // namespace Export
