#include "export/BmpHeader.h"

namespace Export {

static void put16(std::uint8_t *p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

static void put32(std::uint8_t *p, std::uint32_t v)
{
    put16(p, v);
    put16(p + 2, v >> 16);
}

void putBmpHeader(std::uint8_t *out, std::int32_t width, std::int32_t height,
                  std::uint32_t pixelBytes)
{
    // File header: "BM", file size, two reserved words, offset of the pixels.
    put16(out + 0, 0x4D42);
    put32(out + 2, pixelBytes + BmpHeaderSize);
    put16(out + 6, 0);
    put16(out + 8, 0);
    put32(out + 10, BmpHeaderSize);
    // Information header: size, width, height (signed), one plane, 24 bits,
    // no compression; image size, resolutions and colour counts all zero.
    put32(out + 14, 40);
    put32(out + 18, static_cast<std::uint32_t>(width));
    put32(out + 22, static_cast<std::uint32_t>(height));
    put16(out + 26, 1);
    put16(out + 28, 24);
    for (int offset = 30; offset < 54; offset += 4)
        put32(out + offset, 0);
}

} // namespace Export
