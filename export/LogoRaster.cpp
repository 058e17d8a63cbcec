/*
 * Reads a PNG logo's pixels, measures an SVG and renders an SVG into RGBA, each through the
 * readers' module table (readModule()), and turns each result into an optional value plus the
 * library's reason text. Every call hands the module a reason buffer of ReasonSize characters that
 * starts empty, and readDone decides whether the call succeeded. For PNG the module calls back
 * pixelRoom to size the Rgba once the dimensions are known. For SVG rendering the buffer is sized
 * here before the call.
 */
#include "export/LogoRaster.h"

#include "export/ReadModule.h"

#include <new>

namespace Export {

namespace {

// Room for librsvg's reason; a longer one is cut.
constexpr std::size_t ReasonSize = 240;

// The room for a PNG's pixels, in the Rgba `context`.
std::uint8_t *pixelRoom(void *context, int width, int height)
{
    // `context` is always the Rgba that pngPixels passes as `&out`.
    auto &out = *static_cast<Rgba *>(context);
    try {
        // The product is taken in size_t, so a large side such as 40000 x 40000 x 4 does not
        // overflow int. An allocation failure is caught and returned as nullptr, so the exception
        // does not leave the callback.
        out.pixels.resize(std::size_t(width) * std::size_t(height) * 4);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    // The size is recorded only after the resize succeeds, so a failed allocation leaves `out` at
    // 0 x 0.
    out.width = width;
    out.height = height;
    return out.pixels.data();
}

} // namespace

std::optional<Rgba> pngPixels(std::string_view png, std::string &why)
{
    Rgba out;
    // Starts empty, so `why` becomes an empty string when the module fails without writing a
    // reason.
    char reason[ReasonSize] = "";
    if (!readDone(readModule().pngLogoPixels(reinterpret_cast<const std::uint8_t *>(png.data()),
                                             png.size(), &out, pixelRoom, reason, ReasonSize))) {
        why = reason;
        return std::nullopt;
    }
    return out;
}

std::optional<std::pair<double, double>> svgSize(std::string_view svg, std::string &why)
{
    double width = 0, height = 0;
    char reason[ReasonSize] = "";
    if (!readDone(readModule().svgLogoSize(reinterpret_cast<const std::uint8_t *>(svg.data()),
                                           svg.size(), &width, &height, reason, ReasonSize))) {
        why = reason;
        return std::nullopt;
    }
    return std::pair{width, height};
}

std::optional<Rgba> renderSvg(std::string_view svg, int width, int height, std::string *why)
{
    // Sides below 1 return before the module is called, and `why` is left untouched.
    if (width < 1 || height < 1)
        return std::nullopt;
    // Zeroed room for 4 bytes a pixel, which the module fills in place: 100 x 50 gives 20000
    // bytes.
    Rgba out{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4)};
    char reason[ReasonSize] = "";
    if (!readDone(readModule().svgLogoPixels(reinterpret_cast<const std::uint8_t *>(svg.data()),
                                             svg.size(), width, height, out.pixels.data(), reason,
                                             ReasonSize))) {
        if (why)
            *why = reason;
        return std::nullopt;
    }
    return out;
}

} // namespace Export
