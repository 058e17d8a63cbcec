/*
 * Renders SVG bytes into a new square grey buffer through the read module's readSvg; a negative
 * side or a refused read gives nullopt.
 */
#include "export/SvgReader.h"

#include "export/ReadModule.h"

namespace Export {

std::optional<GreyImage> readSvg(const std::vector<std::uint8_t> &svg, int side)
{
    if (side < 0)
        return std::nullopt;
    GreyImage out{side, side, std::vector<std::uint8_t>(std::size_t(side) * std::size_t(side))};
    if (!readDone(readModule().readSvg(svg.data(), svg.size(), side, out.pixels.data())))
        return std::nullopt;
    return out;
}

} // namespace Export
