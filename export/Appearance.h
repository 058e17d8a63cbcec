#pragma once

#include <cstdint>
#include <optional>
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

/// A length such as "30mm", "2.5cm", "1.5in" or "72pt", in millimetres;
/// nullopt for anything else or a length that is not above 0.
std::optional<double> parseLength(std::string_view text);

/// The side of one module in millimetres: the given size over the modules,
/// else `scale` device pixels at the given dpi, else at 96 an inch.
double moduleMm(const Appearance &appearance, int modules, int scale);

} // namespace Export
