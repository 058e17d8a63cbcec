#pragma once

#include "symbol/SymbolStatus.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Symbol {

/// The symbol raster as the bytes of a BMP file (54-byte header, then the
/// pixel rows), or the reason it could not be made.
struct SymbolBitmap
{
    SymbolStatus status = SymbolStatus::Ok;
    std::int32_t side = 0;            ///< picture width and height in pixels
    std::vector<std::uint8_t> bytes;  ///< the whole file; empty on failure
};

/// Pixel bytes of the raster for a symbol `modules` wide at `scale`, or
/// nullopt when the file size would not fit 32 bits. `scale` must be >= 1.
std::optional<std::uint64_t> symbolPixelBytes(int modules, int scale);

/// Encodes the NUL-terminated UTF-8 `text` as a QR Code symbol (level H,
/// smallest version, byte mode for everything outside digits and the
/// alphanumeric set, case kept) and paints it: every module a square of
/// scale x scale pixels, dark black, light white, no quiet zone, as a 24-bit
/// top-down BMP whose row padding bytes are 255. One allocation.
/// When the encoder returns no symbol, prints "NULL returned" (no line break)
/// on standard output. Never throws.
SymbolBitmap makeSymbolBitmap(const char *text, int scale);

/// Writes makeSymbolBitmap(text, scale) to `fileName`, creating or
/// truncating it.
/// @return true once the file was opened for writing; false when no symbol
///         or no buffer could be had or the file cannot be opened.
bool writeSymbolBitmap(const char *text, const char *fileName, int scale);

} // namespace Symbol
