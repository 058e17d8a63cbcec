#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Symbol {

/// A 24-bit colour picture: rows top first, three bytes a pixel in the order
/// red, green, blue, no padding between rows. The preview image is one.
struct RgbImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool isNull() const { return width == 0 || height == 0; }
    std::size_t rowBytes() const { return std::size_t(width) * 3; }
    const std::uint8_t *row(int y) const { return pixels.data() + y * rowBytes(); }
    friend bool operator==(const RgbImage &, const RgbImage &) = default;
};

} // namespace Symbol
