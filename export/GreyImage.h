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

    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

/// The grey of a colour in sRGB over white, composed as image viewers do:
/// each channel `alpha` of the colour and the rest of the white, then luma
/// (0.299 R + 0.587 G + 0.114 B), rounded.
std::uint8_t greyOver(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha = 255);

/// `image` (any size) as `side` x `side` pixels, each taking the pixel under
/// its centre: a square picture of N modules at any scale becomes the same
/// modules at side / N pixels each.
GreyImage resampled(const GreyImage &image, int side);

} // namespace Export
