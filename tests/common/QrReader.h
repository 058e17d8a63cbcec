#pragma once

#include "symbol/RgbImage.h"

#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

/// Reads a QR Code symbol with ZXing and returns its data bytes, or nullopt
/// when no symbol is found. A white quiet zone is added around the picture
/// first, as paper would give it.
std::optional<std::string> readQr(const Symbol::RgbImage &image);

/// Decodes a 24-bit BMP file (top-down or bottom-up) into an RGB picture.
Symbol::RgbImage decodeBmpFile(const std::vector<unsigned char> &bytes);

/// Decodes a JPEG file into an RGB picture (through the codec under test's
/// library, with libjpeg's defaults).
Symbol::RgbImage decodeJpegFile(const std::vector<unsigned char> &bytes);

/// Decodes a BMP or JPEG file, told apart by its signature.
Symbol::RgbImage decodePictureFile(const std::vector<unsigned char> &bytes);

} // namespace TestSupport
