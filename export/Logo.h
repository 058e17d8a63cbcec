#pragma once

#include "export/LogoRaster.h"
#include "symbol/SymbolRaster.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Export {

/// The most pixels a side of a PNG logo may have.
inline constexpr int MaxLogoSide = 4096;
/// The most bytes a logo file may have.
inline constexpr std::size_t MaxLogoBytes = 8u << 20;
/// The most pixels a side of the logo PDF and EPS pictures embed.
inline constexpr int EmbeddedLogoSide = 256;

/// A picture drawn over the middle of the symbol: a PNG's pixels, or an SVG
/// document that refers to nothing outside itself.
class Logo
{
public:
    /// The logo in a file's bytes (PNG or SVG, told apart by content).
    /// @throws Base::UserError saying why the file cannot be a logo
    static Logo fromBytes(std::string bytes);
    /// The logo in a regular file, at most MaxLogoBytes.
    /// @throws Base::UserError "cannot use the logo FILE: ..."
    static Logo fromFile(const std::string &path);

    bool isSvg() const { return !m_svg.empty(); }
    /// The SVG document, for an SVG logo.
    const std::string &svg() const { return m_svg; }
    /// The PNG's pixels, for a PNG logo.
    const Rgba &pixels() const { return m_pixels; }
    /// Width over height.
    double aspect() const { return m_aspect; }

    /// The logo as `width` x `height` pixels (its aspect kept, centred,
    /// transparent around): an SVG logo rendered at that size, a PNG one
    /// resampled (each pixel the mean of those it covers).
    /// @throws Base::UserError when an SVG logo cannot be rendered
    Rgba at(int width, int height) const;

    /// The pixels PDF and EPS pictures embed: a PNG logo's own, or the logo
    /// at most EmbeddedLogoSide pixels a side, its aspect kept.
    Rgba embedded() const;

    /// The logo as a PNG file (8-bit RGBA): what a picture embeds of a PNG
    /// logo (its pixels only, none of the file's other chunks).
    std::vector<std::uint8_t> png() const;

private:
    std::string m_svg;
    Rgba m_pixels;
    double m_aspect = 1;
};

/// Where the logo goes: the square of modules [first, first + side) in both
/// directions of the matrix (the quiet zone included), left light; the logo
/// is fitted inside it, half a module in from each edge.
struct LogoPad
{
    int first = 0;
    int side = 0;
};

/// The largest logo size (percent of the symbol's side) each level carries:
/// the pad covers (percent / 100)^2 of the symbol, and L carries none
/// (0), M about 15 %, Q 25 %, H 30 % of its codewords.
int maxLogoPercent(Symbol::Level level);

/// The pad of a logo `percent` of the side of a symbol `modules` wide with
/// `margin` modules of quiet zone: the most whole modules centred on it
/// within the percent; then `ring` modules wider on every side, short of the
/// finder, timing and format patterns (the damage read-back allows for).
/// @throws Base::UserError when it would be under a module, or would cover
///         a finder pattern, the timing patterns or the format information
LogoPad logoPad(int modules, int margin, int percent, int ring = 0);

/// The rectangle, in modules, the logo is drawn into inside `pad`: its
/// aspect kept, centred.
struct LogoBox
{
    double x = 0, y = 0, width = 0, height = 0;
};
LogoBox logoBox(const LogoPad &pad, double aspect);

/// `data` in base64, for data: URIs.
std::string base64(const std::uint8_t *data, std::size_t size);

} // namespace Export
