#pragma once

#include "symbol/RgbImage.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Symbol {

enum class PictureFormat { Bmp, Jpeg };

/// The format a picture is saved in, from the last four characters of the
/// file name, upper-cased: ".BMP" or ".JPG"; nullopt for anything else.
std::optional<PictureFormat> pictureFormatFor(std::string_view fileName);

/// Size in bytes of the picture's BMP file.
std::uint64_t bmpFileSize(const RgbImage &image);

/// The picture as a 24-bit uncompressed BMP file, stored bottom row first with
/// rows padded to four bytes by zeros, front to back in pieces given to
/// `write`: the 54-byte header, then every row.
void emitBmp(const RgbImage &image,
             const std::function<void(const std::uint8_t *, std::size_t)> &write);

/// All of emitBmp in memory.
std::vector<std::uint8_t> encodeBmp(const RgbImage &image);

/// Saves the picture in the format its name asks for (pictureFormatFor): BMP,
/// or JPEG at quality 90 with the floating-point DCT (encodeJpeg). An existing
/// file is replaced as a whole; a failed save leaves it as it was.
/// @throws Base::UserError "There is no picture to save." for a null image,
///         "Pictures can be saved only as .bmp or .jpg files." for another
///         name, "Cannot create file <fileName>" when it cannot be written
void savePicture(const RgbImage &image, const std::string &fileName);

} // namespace Symbol
