#include "export/GreyImage.h"

namespace Export {

std::uint8_t greyOver(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha)
{
    const auto over = [alpha](unsigned c) { return c * alpha + 255 * (255u - alpha); };
    // Luma weights in thousandths, over 255 for the alpha, rounded.
    const unsigned long weighted = 299ul * over(r) + 587ul * over(g) + 114ul * over(b);
    return std::uint8_t((weighted + 127500) / 255000);
}

GreyImage resampled(const GreyImage &image, int side)
{
    GreyImage out{side, side, std::vector<std::uint8_t>(std::size_t(side) * side)};
    if (image.width < 1 || image.height < 1)
        return {};
    for (int y = 0; y < side; ++y) {
        const int sy = int((2 * std::int64_t(y) + 1) * image.height / (2 * std::int64_t(side)));
        for (int x = 0; x < side; ++x) {
            const int sx = int((2 * std::int64_t(x) + 1) * image.width / (2 * std::int64_t(side)));
            out.pixels[std::size_t(y) * side + x] = image.at(sx, sy);
        }
    }
    return out;
}

} // namespace Export
