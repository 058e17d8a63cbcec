#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Export {

/// Pixels of a logo: 8-bit red, green, blue and alpha (not premultiplied),
/// sRGB, row by row from the top.
struct Rgba
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// An SVG logo is measured and drawn by librsvg, a PNG one read by libpng, in
// the readers' module (ReadModule): the calls below go through its table.

/// A PNG file's pixels as libpng reads them (any depth, colour type or
/// interlace, at most MaxLogoSide pixels a side); nullopt with `why` set to
/// libpng's reason when it cannot be read.
/// @throws Base::UserError when the readers' module cannot be loaded
/// @throws std::bad_alloc when there is no room for the pixels
std::optional<Rgba> pngPixels(std::string_view png, std::string &why);

/// The intrinsic width and height of an SVG document in CSS pixels (from its
/// width and height, else its view box); nullopt with `why` set when librsvg
/// cannot read it or it has no size. The document is read from memory with
/// no base file, so nothing it names is ever loaded.
/// @throws Base::UserError when the readers' module cannot be loaded
std::optional<std::pair<double, double>> svgSize(std::string_view svg, std::string &why);

/// An SVG document rendered by librsvg into `width` x `height` pixels, its
/// aspect kept and centred, transparent around; nullopt when it cannot be
/// rendered, with `why` (when given) set to librsvg's reason.
/// @throws Base::UserError when the readers' module cannot be loaded
std::optional<Rgba> renderSvg(std::string_view svg, int width, int height,
                              std::string *why = nullptr);

} // namespace Export
