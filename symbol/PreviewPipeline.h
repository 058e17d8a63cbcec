#pragma once

#include "symbol/RgbImage.h"
#include "symbol/SymbolStatus.h"

#include <cstdint>
#include <string_view>

namespace Symbol {

/// Half of the memory a picture may take: the machine's physical memory, or
/// the process's own address-space or data limit where that is lower.
std::uint64_t memoryForPictures();

/// Whether a preview image `side` pixels square (3 bytes a pixel) takes at
/// most `memory` bytes.
bool previewFits(int side, std::uint64_t memory);

/// Makes the preview image of a NUL-terminated UTF-8 text: the SymbolRaster
/// (the pixels of makeSymbolBitmap) after one trip through JPEG compression at
/// quality 90 and back (see JpegEncoder and decodeJpeg), block by block where
/// that pays (blockTrip), whole otherwise (plainTrip), with the same pixels.
/// Everything happens in memory; the decoded picture is the only full-size
/// buffer. A picture that would take more than memoryForPictures() is refused
/// before it is allocated, with NoMemory.
/// On success `picture` is replaced; on any failure it is left as it was.
/// @return the encoder's verdict, PictureTooLarge, or NoMemory when the
///         picture exceeds the memory bound or an allocation failed; the
///         picture changes only with Ok.
/// @throws Base::UserError when libjpeg fails
SymbolStatus makePreviewImage(const char *utf8Text, int scale, RgbImage &picture);

class SymbolRaster;

/// makePreviewImage of a symbol already encoded (with a quiet zone or another
/// level, say).
SymbolStatus makePreviewImage(const SymbolRaster &raster, RgbImage &picture);

/// The Preview command's pipeline: converts the editor's UTF-16 text to UTF-8
/// and runs makePreviewImage at `scale` (the scale box's number, read once by
/// the command). A text holding U+0000 is refused with TextHasNul; one
/// longer than any symbol holds, by the raster. When the encoder makes no
/// symbol, prints "NULL returned" (no line break) on standard output.
/// @throws Base::UserError when libjpeg fails
SymbolStatus renderPreview(std::u16string_view editorText, int scale, RgbImage &picture);

} // namespace Symbol
