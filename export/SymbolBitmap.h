#pragma once

#include "symbol/SymbolRaster.h"

#include <cstdint>
#include <vector>

namespace Export {

class PictureSink;

/// The symbol raster as the bytes of a BMP file (54-byte header, then the
/// pixel rows), or the reason it could not be made.
struct SymbolBitmap
{
    Symbol::SymbolStatus status = Symbol::SymbolStatus::Ok;
    std::int32_t side = 0;            ///< picture width and height in pixels
    std::vector<std::uint8_t> bytes;  ///< the whole file; empty on failure
};

/// Size in bytes of the BMP file of a raster whose status is Ok.
std::uint64_t symbolBitmapSize(const Symbol::SymbolRaster &raster);

/// Writes the BMP file of a raster whose status is Ok front to back into
/// `sink`: the 54-byte header, then every pixel row, each painted once for
/// the scale rows of its module row.
void emitSymbolBitmap(const Symbol::SymbolRaster &raster, PictureSink &sink);

/// The SymbolRaster of `text` at `scale` as a 24-bit top-down BMP file whose
/// row padding bytes are 255, the whole file in one allocation. When the
/// encoder returns no symbol, prints "NULL returned" (no line break) on
/// standard output. Never throws.
SymbolBitmap makeSymbolBitmap(const char *text, int scale);

/// Writes makeSymbolBitmap(text, scale) to `fileName`, creating or
/// truncating it.
/// @return true once the file was opened for writing; false when no symbol
///         or no buffer could be had or the file cannot be opened.
bool writeSymbolBitmap(const char *text, const char *fileName, int scale);

} // namespace Export
