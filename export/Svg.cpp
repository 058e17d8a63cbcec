#include "export/Svg.h"

#include "base/UserError.h"
#include "export/PictureSink.h"
#include "export/SvgReader.h"
#include "symbol/SymbolRaster.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace Export {

namespace {

// "#rgb" where each channel's two digits are alike, else "#rrggbb".
std::string hex(const Colour &c)
{
    char text[8];
    const auto doubled = [](std::uint8_t v) { return v % 17 == 0; };
    if (doubled(c.r) && doubled(c.g) && doubled(c.b))
        std::snprintf(text, sizeof text, "#%x%x%x", c.r / 17, c.g / 17, c.b / 17);
    else
        std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// A colour as an attribute and, when translucent, its opacity without the
// leading zero (".502").
std::string paint(const char *attribute, const Colour &c)
{
    std::string out = std::string(" ") + attribute + "=\"" + hex(c) + "\"";
    if (!c.opaque()) {
        std::string opacity = decimal(c.a / 255.0, 4);
        if (opacity.starts_with("0."))
            opacity.erase(0, 1);
        out += std::string(" ") + attribute + "-opacity=\"" + opacity + "\"";
    }
    return out;
}

// The path of the dark runs as strokes 1 module wide along the rows'
// centres (y + .5): each run is a move and "h" its length. A move is
// relative ("m") from where the last run ended, or absolute ("M") where that
// is shorter.
std::string runsPath(const Symbol::ModuleMatrix &matrix)
{
    std::string d;
    int penX = 0, penY = -1; // no run yet: the first move is absolute
    matrix.forEachDarkRun([&](int x, int y, int length) {
        char absolute[40], relative[40];
        int size = y == 0 ? std::snprintf(absolute, sizeof absolute, "M%d .5", x)
                          : std::snprintf(absolute, sizeof absolute, "M%d %d.5", x, y);
        const char *move = absolute;
        if (penY >= 0) {
            const int shorter =
                std::snprintf(relative, sizeof relative, "m%d %d", x - penX, y - penY);
            if (shorter <= size) {
                move = relative;
                size = shorter;
            }
        }
        d.append(move, std::size_t(size)).append(1, 'h').append(std::to_string(length));
        penX = x + length;
        penY = y;
    });
    return d;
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
    const std::string view = std::to_string(m);
    // UTF-8 and XML 1.0 need no declaration; the background is a path
    // rather than a rect, and no line breaks but the last: fewer bytes.
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\""
                      + std::string(logo ? " xmlns:xlink=\"http://www.w3.org/1999/xlink\"" : "")
                      + " viewBox=\"0 0 " + view + " " + view + "\" width=\"" + side
                      + "\" height=\"" + side + "\" shape-rendering=\"crispEdges\">";
    if (appearance.background.a > 0) {
        out += "<path" + paint("fill", appearance.background) + " d=\"M0 0h" + view + "v" + view
               + "H0\"/>";
    }
    out += "<path" + paint("stroke", appearance.foreground) + " d=\""
           + runsPath(raster.matrix()) + "\"/>";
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
               + "\" preserveAspectRatio=\"xMidYMid meet\" xlink:href=\"" + data + "\"/>";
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
