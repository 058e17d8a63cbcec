#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Export {

struct Colour
{
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool opaque() const { return a == 255; }
    friend bool operator==(const Colour &, const Colour &) = default;
};

/// How a symbol looks on paper or screen, beyond its modules.
struct Appearance
{
    Colour foreground{0, 0, 0, 255};      ///< dark modules
    Colour background{255, 255, 255, 255}; ///< light modules and the quiet zone
    std::optional<double> dpi;             ///< device pixels an inch, when given
    std::optional<double> sizeMm;          ///< the whole symbol's side, when given
};

/// "RRGGBB" or "RRGGBBAA" in hexadecimal, with or without a leading "#".
std::optional<Colour> parseColour(std::string_view text);

/// A length such as "30mm", "2.5cm", "1.5in" or "72pt" (digits with at most
/// one point, then the unit), in millimetres; nullopt for anything else or a
/// length that is not above 0 or above a million of its unit.
std::optional<double> parseLength(std::string_view text);

/// `value` in plain decimal notation with at most `decimals` digits after the
/// point, trailing zeros dropped: never an exponent ("12345", "0.5").
std::string decimal(double value, int decimals);

/// The side of one module in millimetres: the given size over the modules,
/// else `scale` device pixels at the given dpi, else at 96 an inch.
double moduleMm(const Appearance &appearance, int modules, int scale);

/// The colour's red, green and blue from 0 to 1, as PDF and PostScript take
/// them ("1 0.502 0"); its transparency is not in them.
std::string colourComponents(const Colour &colour);

/// `top` laid over `under` (source over, in sRGB as viewers compose), with
/// the transparency of both; rounded.
Colour over(const Colour &top, const Colour &under);

/// The sides a drawn picture (SVG, PDF, EPS) may have: 3 pt (about 1 mm) to
/// 200 inches, the pages common PDF readers and PostScript printers take.
inline constexpr double MinPageSidePt = 3;
inline constexpr double MaxPageSidePt = 14400;

/// The side in points of a PDF or EPS page of the symbol (see moduleMm).
/// @throws Base::UserError naming `format` when it is below MinPageSidePt
///         or above MaxPageSidePt
double pageSidePt(const Appearance &appearance, int modules, int scale, const char *format);

/// The grey levels (0 black to 255 white) that readers see of the dark and
/// the light modules: the background laid over white paper and the
/// foreground over that, composed in sRGB as image viewers do, then weighed
/// as luma (0.299 R + 0.587 G + 0.114 B), as QR Code readers take colour.
struct SeenGreys
{
    double dark = 0;
    double light = 255;
};
SeenGreys seenGreys(const Appearance &appearance);

} // namespace Export
