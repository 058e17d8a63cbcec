#include "export/Svg.h"

#include "symbol/SymbolRaster.h"

#include <cstdio>
#include <regex>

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
    if (!c.opaque()) {
        char opacity[16];
        std::snprintf(opacity, sizeof opacity, "%.3g", c.a / 255.0);
        out += std::string(" ") + attribute + "-opacity=\"" + opacity + "\"";
    }
    return out;
}

std::string length(double value, const char *unit)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g%s", value, unit);
    return text;
}

} // namespace

std::string svgOf(const Symbol::SymbolRaster &raster, const Appearance &appearance)
{
    const int m = raster.modules();
    const bool physical = appearance.sizeMm || appearance.dpi;
    const std::string side = physical ? length(moduleMm(appearance, m, raster.scale()) * m, "mm")
                                      : std::to_string(m * raster.scale());
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" viewBox=\"0 0 "
                      + std::to_string(m) + " " + std::to_string(m) + "\" width=\"" + side
                      + "\" height=\"" + side + "\" shape-rendering=\"crispEdges\">\n";
    if (appearance.background.a > 0) {
        out += "<rect width=\"" + std::to_string(m) + "\" height=\"" + std::to_string(m) + "\""
               + paint("fill", appearance.background) + "/>\n";
    }
    out += "<path" + paint("fill", appearance.foreground) + " d=\"";
    raster.forEachDarkRun([&out](int x, int y, int length) {
        const std::string width = std::to_string(length);
        out.append("M").append(std::to_string(x)).append(" ").append(std::to_string(y));
        out.append("h").append(width).append("v1h-").append(width).append("z");
    });
    out += "\"/>\n</svg>\n";
    return out;
}

std::optional<std::vector<std::uint8_t>> greyOfSvg(const std::string &svg, int pixels, int &side)
{
    std::smatch box;
    if (!std::regex_search(svg, box, std::regex("viewBox=\"0 0 ([0-9]+) ([0-9]+)\""))
        || box[1] != box[2])
        return std::nullopt;
    const int m = std::stoi(box[1]);
    const std::size_t path = svg.find(" d=\"");
    if (m < 1 || m > 1000 || path == std::string::npos)
        return std::nullopt;
    // The colours as written, over white paper.
    const auto greyOf = [&svg](const char *element, std::uint8_t none) {
        const std::regex fill(std::string("<") + element
                              + " [^>]*fill=\"#([0-9a-f]{6})\"(?: fill-opacity=\"([0-9.]+)\")?");
        std::smatch found;
        if (!std::regex_search(svg, found, fill))
            return none;
        const auto colour = parseColour(found[1].str());
        const double opacity = found[2].matched ? std::stod(found[2]) : 1.0;
        const double luma = (colour->r * 299 + colour->g * 587 + colour->b * 114) / 1000.0;
        return std::uint8_t(luma * opacity + 255 * (1 - opacity) + 0.5);
    };
    const std::uint8_t light = greyOf("rect", 255);
    const std::uint8_t dark = greyOf("path", 0);
    side = m * pixels;
    std::vector<std::uint8_t> grey(std::size_t(side) * side, light);
    const std::regex run("M([0-9]+) ([0-9]+)h([0-9]+)v1h-([0-9]+)z");
    const std::string d = svg.substr(path + 4, svg.find('"', path + 4) - path - 4);
    for (auto it = std::sregex_iterator(d.begin(), d.end(), run); it != std::sregex_iterator();
         ++it) {
        const int x = std::stoi((*it)[1]), y = std::stoi((*it)[2]), w = std::stoi((*it)[3]);
        if (x + w > m || y >= m)
            return std::nullopt;
        for (int py = y * pixels; py < (y + 1) * pixels; ++py)
            std::fill_n(&grey[std::size_t(py) * side + std::size_t(x) * pixels],
                        std::size_t(w) * pixels, dark);
    }
    return grey;
}

} // namespace Export
