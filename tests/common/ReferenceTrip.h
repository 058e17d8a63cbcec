#pragma once

#include <vector>

namespace TestSupport {

/// The preview's JPEG trip done here with libjpeg alone, its settings written
/// out (RGB in, quality 90 with baseline tables, float DCT; float DCT and
/// fancy upsampling back), for tests to check the program's codecs against.
/// `rgb` holds `width` x `height` pixels of three bytes; so does the result.
std::vector<unsigned char> referenceJpegTrip(const std::vector<unsigned char> &rgb, int width,
                                             int height);

} // namespace TestSupport
