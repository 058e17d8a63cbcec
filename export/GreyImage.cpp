#include "export/GreyImage.h"

namespace Export {

std::uint8_t greyOver(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha)
{
    const auto over = [alpha](unsigned c) { return c * alpha + 255 * (255u - alpha); };
    // Luma weights in thousandths, over 255 for the alpha, rounded.
    const unsigned long weighted = 299ul * over(r) + 587ul * over(g) + 114ul * over(b);
    return std::uint8_t((weighted + 127500) / 255000);
}

} // namespace Export
