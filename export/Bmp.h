#pragma once

#include "export/PictureFormat.h"
#include "symbol/RgbImage.h"

#include <cstdint>
#include <vector>

namespace Export {

/// BMP: the preview picture as the desktop program saves it or, with the
/// symbol raster option, the exact raster (SymbolBitmap). Read back in either
/// row order.
extern const PictureFormat BmpFormat;

/// Size in bytes of the picture's BMP file.
std::uint64_t bmpFileSize(const Symbol::RgbImage &image);

/// Writes the picture as a 24-bit uncompressed BMP file into `sink`, stored
/// bottom row first with rows padded to four bytes by zeros: the 54-byte
/// header, then every row.
void emitBmp(const Symbol::RgbImage &image, PictureSink &sink);

/// All of emitBmp in memory.
std::vector<std::uint8_t> encodeBmp(const Symbol::RgbImage &image);

} // namespace Export
