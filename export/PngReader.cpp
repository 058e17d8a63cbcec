/*
 * Passes the PNG to the read module's C reader, which fills a side x side grey buffer allocated
 * here; readDone turns its result into the image, nullopt or std::bad_alloc.
 */
#include "export/PngReader.h"

#include "export/ReadModule.h"

namespace Export {

std::optional<GreyImage> readPng(const std::vector<std::uint8_t> &png, int side, int *width,
                                 int *height)
{
    if (side < 0)
        return std::nullopt;
    GreyImage out{side, side, std::vector<std::uint8_t>(std::size_t(side) * std::size_t(side))};
    int fileWidth = 0, fileHeight = 0;
    if (!readDone(readModule().readPng(png.data(), png.size(), side, out.pixels.data(),
                                       &fileWidth, &fileHeight)))
        return std::nullopt;
    // The file's own width and height are given out only after a successful read.
    if (width)
        *width = fileWidth;
    if (height)
        *height = fileHeight;
    return out;
}

} // namespace Export
