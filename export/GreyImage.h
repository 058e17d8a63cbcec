#pragma once

#include <cstdint>
#include <vector>

namespace Export {

/// A picture as a reader shows it on white paper: 8-bit grey, 0 black and 255
/// white, row by row from the top.
struct GreyImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const
    {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

/// The grey of a colour in sRGB over white, composed as image viewers do:
/// each channel `alpha` of the colour and the rest of the white, then luma
/// (0.299 R + 0.587 G + 0.114 B), rounded.
std::uint8_t greyOver(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha = 255);

/// The row or column of `length` under the centre of row or column `i` of
/// `side`.
inline int under(int i, std::int64_t length, int side)
{
    return int((2 * std::int64_t(i) + 1) * length / (2 * std::int64_t(side)));
}

/// A picture of `width` x `height` pixels, grey `greyAt(x, y)`, as `side` x
/// `side` pixels, each taking the pixel under its centre: a square picture of
/// N modules at any scale becomes the same modules at side / N pixels each.
template <class GreyAt>
GreyImage sampled(int width, int height, int side, GreyAt greyAt)
{
    GreyImage out{side, side, std::vector<std::uint8_t>(std::size_t(side) * std::size_t(side))};
    for (int y = 0; y < side; ++y) {
        const int sy = under(y, height, side);
        for (int x = 0; x < side; ++x)
            out.pixels[std::size_t(y) * std::size_t(side) + std::size_t(x)] =
                greyAt(under(x, width, side), sy);
    }
    return out;
}

} // namespace Export
