#pragma once

#include "symbol/RgbImage.h"

#include <string>
#include <string_view>

namespace Export {

struct PictureFormat;

/// The format the desktop program saves a picture in, from the last four
/// characters of the file name, upper-cased: ".BMP" (BmpFormat) or ".JPG"
/// (JpegFormat), the formats that save a preview; nullptr for anything else.
const PictureFormat *pictureFormatFor(std::string_view fileName);

/// Saves the picture in the format its name asks for (pictureFormatFor): BMP,
/// or JPEG at quality 90 with the floating-point DCT. An existing file is
/// replaced as a whole; a failed save leaves it as it was.
/// @throws Base::UserError "There is no picture to save." for a null image,
///         "Pictures can be saved only as .bmp or .jpg files." for another
///         name; Base::FileError "Cannot create file <fileName>" when it
///         cannot be written
void savePicture(const Symbol::RgbImage &image, const std::string &fileName);

} // namespace Export
