#pragma once

#include <cstdint>

namespace Export {

/// Size of the two BMP headers (file header and information header).
inline constexpr std::uint32_t BmpHeaderSize = 54;

/// Length in bytes of one stored row of a 24-bit picture `width` pixels wide:
/// three bytes a pixel, rounded up to a multiple of four.
inline constexpr std::uint64_t bmpRowBytes(std::uint64_t width)
{
    return (width * 3 + 3) / 4 * 4;
}

/// Writes the 54 bytes of a 24-bit uncompressed BMP header to `out`.
/// `height` is negative for a picture stored top row first.
/// `pixelBytes` is the size of the pixel data that follows the header.
void putBmpHeader(std::uint8_t *out, std::int32_t width, std::int32_t height,
                  std::uint32_t pixelBytes);

} // namespace Export
