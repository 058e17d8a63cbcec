#include "export/Svg.h"

#include "base/UserError.h"
#include "export/PictureSink.h"
#include "export/SvgReader.h"
#include "symbol/SymbolRaster.h"

#include <cstdio>

namespace Export {

namespace {

std::string hex(const Colour &c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string paint(const char *attribute, const Colour &c)
{
    std::string out = std::string(" ") + attribute + "=\"" + hex(c) + "\"";
    if (!c.opaque())
        out += std::string(" ") + attribute + "-opacity=\"" + decimal(c.a / 255.0, 4) + "\"";
    return out;
}

} // namespace

std::string svgOf(const Symbol::SymbolRaster &raster, const Appearance &appearance, int scale,
                  const Logo *logo, const LogoPad &pad)
{
    const int m = raster.modules();
    const bool physical = appearance.sizeMm || appearance.dpi;
    const double sideMm = moduleMm(appearance, m, scale) * m;
    const double sidePx = physical ? sideMm / 25.4 * 96 : double(m) * scale;
    if (sideMm < MinPageSidePt / 72 * 25.4 * (1 - 1e-12)) {
        throw Base::UserError("An SVG picture must be at least 3 pt (about 1.06 mm) a side; "
                              "this one would be "
                              + decimal(sideMm, 4) + " mm.");
    }
    if (sidePx > MaxSvgSidePx) {
        throw Base::UserError(
            "An SVG picture can be at most 1000000 px (about 264 m) a side; this one would be "
            + (physical ? decimal(sideMm / 1000, 1) + " m." : decimal(sidePx, 0) + " px."));
    }
    const std::string side = physical ? decimal(sideMm, 4) + "mm" : decimal(sidePx, 0);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\""
                      + std::string(logo ? " xmlns:xlink=\"http://www.w3.org/1999/xlink\"" : "")
                      + " version=\"1.1\" viewBox=\"0 0 "
                      + std::to_string(m) + " " + std::to_string(m) + "\" width=\"" + side
                      + "\" height=\"" + side + "\" shape-rendering=\"crispEdges\">\n";
    if (appearance.background.a > 0) {
        out += "<rect width=\"" + std::to_string(m) + "\" height=\"" + std::to_string(m) + "\""
               + paint("fill", appearance.background) + "/>\n";
    }
    out += "<path" + paint("fill", appearance.foreground) + " d=\"";
    raster.matrix().forEachDarkRun([&out](int x, int y, int length) {
        const std::string width = std::to_string(length);
        out.append("M").append(std::to_string(x)).append(" ").append(std::to_string(y));
        out.append("h").append(width).append("v1h-").append(width).append("z");
    });
    out += "\"/>\n";
    if (logo) {
        // The logo embedded whole, fitted into the pad but half a module at
        // each edge: an SVG one as a document of its own, drawn as vectors.
        const LogoBox room = logoBox(pad, 1);
        std::string data;
        if (logo->isSvg()) {
            const std::string &svg = logo->svg();
            data = "data:image/svg+xml;base64,"
                   + base64(reinterpret_cast<const std::uint8_t *>(svg.data()), svg.size());
        } else {
            const std::vector<std::uint8_t> png = logo->png();
            data = "data:image/png;base64," + base64(png.data(), png.size());
        }
        out += "<image x=\"" + decimal(room.x, 4) + "\" y=\"" + decimal(room.y, 4) + "\" width=\""
               + decimal(room.width, 4) + "\" height=\"" + decimal(room.height, 4)
               + "\" preserveAspectRatio=\"xMidYMid meet\" xlink:href=\"" + data + "\"/>\n";
    }
    out += "</svg>\n";
    return out;
}

namespace {

constexpr std::string_view Names[] = {"svg"};

void write(const PictureRequest &request, PictureSink &sink)
{
    const std::string svg =
        svgOf(request.raster, request.appearance, request.scale, request.logo, request.pad);
    sink.writeAll({svg.begin(), svg.end()});
}

std::optional<ReadBack> readBack(const std::vector<std::uint8_t> &svg, const ReadRequest &request)
{
    std::optional<GreyImage> image = readSvg(svg, request.side());
    if (!image)
        return std::nullopt;
    return ReadBack{std::move(*image)};
}

} // namespace

constinit const PictureFormat SvgFormat = {
    .name = "svg",
    .names = Names,
    .takes = {.colours = true, .dpi = true, .size = true, .logo = true},
    .binary = false,
    .reader = "librsvg",
    .raster = drawnRaster,
    .write = write,
    .readBack = readBack,
};

} // namespace Export
