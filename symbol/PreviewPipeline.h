#pragma once

#include "symbol/RgbImage.h"
#include "symbol/SymbolStatus.h"

#include <string_view>

namespace Symbol {

/// Makes the preview image of a NUL-terminated UTF-8 text: the SymbolRaster
/// (the pixels of makeSymbolBitmap) after one trip through JPEG compression at
/// quality 90 and back (see JpegEncoder and decodeJpeg). Everything happens in
/// memory; the raster is streamed to the compressor row by row, so the decoded
/// picture is the only full-size buffer.
/// On success `picture` is replaced; on any failure it is left as it was.
/// @return the encoder's verdict; the picture changes only with Ok.
/// @throws Toolkit::UserError when libjpeg fails
SymbolStatus makePreviewImage(const char *utf8Text, int scale, RgbImage &picture);

/// The Preview command's pipeline: converts the editor's UTF-16 text to UTF-8,
/// parses the scale text and runs makePreviewImage.
/// @throws Toolkit::UserError "'<scaleText>' is not a valid integer value",
///         before anything else happens and with `picture` untouched
SymbolStatus renderPreview(std::u16string_view editorText, std::string_view scaleText,
                           RgbImage &picture);

} // namespace Symbol
