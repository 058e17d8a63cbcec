#include "export/Eps.h"

#include "base/UserError.h"
#include "export/PictureSink.h"
#include "export/ProgramReader.h"
#include "symbol/SymbolRaster.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace Export {

namespace {

std::string rgb(const Colour &c)
{
    return colourComponents(c).append(" setrgbcolor\n");
}

// SOURCE_DATE_EPOCH, for reproducible builds of labels: whole seconds since
// 1970 in UTC; anything else gives no date.
std::string creationDate()
{
    const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch || !*epoch || std::string(epoch).find_first_not_of("0123456789") != std::string::npos
        || std::string(epoch).size() > 12)
        return {};
    const std::time_t seconds = std::time_t(std::strtoll(epoch, nullptr, 10));
    std::tm utc{};
    char text[32];
    if (!gmtime_r(&seconds, &utc) || !std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc))
        return {};
    std::string line = "%%CreationDate: ";
    return line.append(text).append("\n");
}

// The logo's pixels composed over the background (or white paper, when it
// is left out) as an RGB image read from the file in hexadecimal, into its
// room in the pad, in module units (rows from the bottom).
std::string logoImage(const Logo &logo, const LogoPad &pad, const Colour &background, int m)
{
    const Rgba pixels = logo.embedded();
    const LogoBox at = logoBox(pad, logo.aspect());
    const Colour paper = background.a != 0 ? background : Colour{255, 255, 255, 255};
    const std::string w = std::to_string(pixels.width), h = std::to_string(pixels.height);
    std::string out = "gsave " + decimal(at.x, 4) + " " + decimal(m - at.y - at.height, 4)
                      + " translate " + decimal(at.width, 4) + " " + decimal(at.height, 4)
                      + " scale\n/DeviceRGB setcolorspace\n<< /ImageType 1 /Width " + w
                      + " /Height " + h + " /BitsPerComponent 8 /Decode [0 1 0 1 0 1]"
                      + " /ImageMatrix [" + w + " 0 0 -" + h + " 0 " + h + "]"
                      + " /DataSource currentfile /ASCIIHexDecode filter >> image\n";
    static const char digits[] = "0123456789abcdef";
    std::size_t onLine = 0;
    for (std::size_t i = 0; i < pixels.pixels.size(); i += 4) {
        const std::uint8_t *p = &pixels.pixels[i];
        const Colour c = over(Colour{p[0], p[1], p[2], p[3]}, paper);
        for (const std::uint8_t v : {c.r, c.g, c.b}) {
            out += digits[v >> 4];
            out += digits[v & 15];
        }
        // DSC keeps lines under 256 bytes.
        if (++onLine == 40) {
            out += '\n';
            onLine = 0;
        }
    }
    return out.append(">\ngrestore\n");
}

} // namespace

std::vector<std::uint8_t> epsOf(const Symbol::SymbolRaster &raster, const Appearance &appearance,
                                int scale, const Logo *logo, const LogoPad &pad)
{
    const Colour &fg = appearance.foreground;
    const Colour &bg = appearance.background;
    if (!fg.opaque() || (bg.a != 0 && !bg.opaque()))
        throw Base::UserError("EPS has no transparency: give opaque colours.");
    const int m = raster.modules();
    const double side = pageSidePt(appearance, m, scale, "EPS");
    // Rounded outward; a hair of floating-point noise is not a point more.
    const long box = long(std::ceil(side - 1e-6));
    const std::string whole = std::to_string(box), exact = decimal(side, 4);
    std::string out = "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: orvane-qr-make\n";
    out.append(creationDate());
    out.append("%%BoundingBox: 0 0 ").append(whole).append(" ").append(whole).append("\n");
    out.append("%%HiResBoundingBox: 0 0 ").append(exact).append(" ").append(exact).append("\n");
    out.append("%%LanguageLevel: 2\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
               "save\n2 dict begin\n"
               // x y width R: one run of dark modules, one module high.
               "/R { 3 1 roll moveto dup 0 rlineto 0 1 rlineto neg 0 rlineto closepath }"
               " bind def\n");
    // Module units from here on, rows counted from the top as in the symbol.
    out += decimal(side / m, 6) + " dup scale\n";
    if (bg.a != 0)
        out += rgb(bg) + "0 0 " + std::to_string(m) + " " + std::to_string(m) + " rectfill\n";
    out += "newpath\n";
    std::size_t lineStart = out.size();
    raster.matrix().forEachDarkRun([&](int x, int y, int length) {
        // DSC keeps lines under 256 bytes.
        if (out.size() - lineStart > 200) {
            out += '\n';
            lineStart = out.size();
        } else if (out.size() != lineStart) {
            out += ' ';
        }
        out.append(std::to_string(x)).append(" ").append(std::to_string(m - 1 - y));
        out.append(" ").append(std::to_string(length)).append(" R");
    });
    out.append("\n").append(rgb(fg)).append("fill\n");
    if (logo)
        out += logoImage(*logo, pad, bg, m);
    out.append("end\nrestore\nshowpage\n%%EOF\n");
    return {out.begin(), out.end()};
}

namespace {

constexpr std::string_view Names[] = {"eps"};

void write(const PictureRequest &request, PictureSink &sink)
{
    sink.writeAll(
        epsOf(request.raster, request.appearance, request.scale, request.logo, request.pad));
}

std::optional<ReadBack> readBack(const std::vector<std::uint8_t> &eps, const ReadRequest &request)
{
    return ReadBack{readEps(eps, request.side())};
}

} // namespace

constinit const PictureFormat EpsFormat = {
    .name = "eps",
    .names = Names,
    .takes = {.colours = true, .dpi = true, .size = true, .logo = true},
    .opaqueOnly = "EPS cannot show it: PostScript has no transparency",
    .reader = "gs",
    .raster = drawnRaster,
    .write = write,
    .readBack = readBack,
};

} // namespace Export
