#pragma once

#include "export/PictureFormat.h"

namespace Export {

/// JPEG: the preview picture as the desktop program saves it, at quality 90
/// with the floating-point DCT (Symbol::encodeJpeg, from memoised
/// coefficients where the picture is grey and of few distinct blocks).
extern const PictureFormat JpegFormat;

} // namespace Export
