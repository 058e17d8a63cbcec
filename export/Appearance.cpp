/*
 * Parses the colour and length options, formats numbers for the page formats, and does the colour
 * and size arithmetic that writers and readers share. moduleMm turns a size or dpi into
 * millimetres a module, and pageSidePt turns that into a checked page side in points. over and
 * seenGreys compose colours in sRGB; seenGreys gives the greys that read-back pictures are
 * compared in. decimal writes the lengths and components here without exponent or locale comma.
 */
#include "export/Appearance.h"

#include "base/UserError.h"

#include <charconv>
#include <cmath>

namespace Export {

std::optional<Colour> parseColour(std::string_view text)
{
    // "#ff8000" and "ff8000" both give {255, 128, 0, 255}; two more digits set alpha, so
    // "ff800080" has alpha 128.
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8)
        return std::nullopt;
    std::uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        const char *first = text.data() + 2 * i;
        unsigned value = 0;
        // Each part is exactly two hex digits. from_chars takes either case, but no sign or 0x
        // prefix into an unsigned, so "+f" fails.
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc() || end != first + 2)
            return std::nullopt;
        parts[i] = std::uint8_t(value);
    }
    return Colour{parts[0], parts[1], parts[2], parts[3]};
}

std::optional<double> parseLength(std::string_view text)
{
    static const struct { std::string_view unit; double mm; } units[] = {
        {"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"pt", 25.4 / 72}};
    for (const auto &u : units) {
        // The number before the unit must be non-empty, so "mm" alone matches no unit.
        if (text.size() <= u.unit.size() || !text.ends_with(u.unit))
            continue;
        const std::string_view number = text.substr(0, text.size() - u.unit.size());
        // Plain digits only: no sign, exponent, "inf" or blanks.
        int points = 0;
        for (const char c : number) {
            if (c == '.')
                ++points;
            else if (c < '0' || c > '9')
                return std::nullopt;
        }
        // "2.5cm" has one point and gives 25 mm; "1.2.3mm" and a lone "." fail.
        if (points > 1 || number == ".")
            return std::nullopt;
        double value = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // The upper bound is in the given unit, so up to a million inches passes; zero is refused
        // by value > 0.
        if (error != std::errc() || end != number.data() + number.size() || !(value > 0)
            || value > 1e6)
            return std::nullopt;
        return value * u.mm;
    }
    return std::nullopt;
}

std::string decimal(double value, int decimals)
{
    // Fixed notation needs up to 309 digits before the point; to_chars
    // ignores the locale, which may want a decimal comma.
    char text[400];
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string out(text, error == std::errc() ? end : text);
    // Zeros are trimmed only after a point, so 1200 keeps its zeros, 0.5000 becomes 0.5 and
    // 12.0000 becomes 12.
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0')
            out.pop_back();
        if (out.back() == '.')
            out.pop_back();
    }
    // -0.00001 at 4 decimals prints -0.0000, trims to -0, and is returned as 0.
    return out == "-0" ? "0" : out;
}

double moduleMm(const Appearance &appearance, int modules, int scale)
{
    // A given size wins over dpi: 30 mm over 25 modules is 1.2 mm a module.
    if (appearance.sizeMm)
        return *appearance.sizeMm / modules;
    // Scale 4 at the default 96 an inch is 4 × 25.4 / 96 ≈ 1.058 mm.
    return scale * 25.4 / appearance.dpi.value_or(96.0);
}

std::string colourComponents(const Colour &c)
{
    // For example, 128 / 255 is 0.50196, printed as 0.5020 and trimmed to 0.502.
    std::string out = decimal(c.r / 255.0, 4);
    out.append(" ").append(decimal(c.g / 255.0, 4));
    return out.append(" ").append(decimal(c.b / 255.0, 4));
}

Colour over(const Colour &top, const Colour &under)
{
    const double a = top.a / 255.0, b = under.a / 255.0;
    // Half-transparent over opaque gives an alpha of 1. Both fully transparent gives 0, returned
    // as transparent black before any division by it.
    const double alpha = a + b * (1 - a);
    if (alpha <= 0)
        return {0, 0, 0, 0};
    const auto channel = [&](std::uint8_t t, std::uint8_t u) {
        // Each channel is weighted by its layer's share and divided by the result's alpha: black
        // at alpha 128 over opaque white gives 255 × (1 − 128/255) = 127.
        return std::uint8_t(std::lround((t * a + u * b * (1 - a)) / alpha));
    };
    return {channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b),
            std::uint8_t(std::lround(alpha * 255))};
}

double pageSidePt(const Appearance &appearance, int modules, int scale, const char *format)
{
    // For example, 25 modules at scale 4 and 96 dpi are 26.46 mm, which is 75 pt.
    const double side = moduleMm(appearance, modules, scale) * modules / 25.4 * 72;
    // The tiny relative margin keeps a side meant to be exactly 3 pt, computed a hair low through
    // the divisions, from being refused.
    if (side < MinPageSidePt * (1 - 1e-12)) {
        throw Base::UserError(std::string(format)
                              + " pages must be at least 3 pt (about 1.06 mm) a side; this one "
                                   "would be "
                                 + decimal(side, 4) + " pt.");
    }
    // 5080 mm is 14400 pt, give or take the last bit of a double.
    if (side > MaxPageSidePt * (1 + 1e-12)) {
        throw Base::UserError(std::string(format)
                              + " pages can be at most 200 inches (14400 pt) a side; this one "
                                   "would be "
                                 + decimal(side / 72, 2) + " inches.");
    }
    return side;
}

namespace {

double luma(double r, double g, double b)
{
    return 0.299 * r + 0.587 * g + 0.114 * b;
}

// `top` over an opaque colour given by its channels.
void over(const Colour &top, double under[3])
{
    // Unlike the public over, `under` is taken as opaque, as paper is, so only the top's alpha
    // counts.
    const double alpha = top.a / 255.0;
    const double channels[3] = {double(top.r), double(top.g), double(top.b)};
    for (int i = 0; i < 3; ++i)
        under[i] = channels[i] * alpha + under[i] * (1 - alpha);
}

} // namespace

SeenGreys seenGreys(const Appearance &appearance)
{
    // The background goes over white first and the foreground over that result. A transparent
    // background gives light 255, and black at alpha 128 on white gives dark 127.
    double light[3] = {255, 255, 255};
    over(appearance.background, light);
    double dark[3] = {light[0], light[1], light[2]};
    over(appearance.foreground, dark);
    return {luma(dark[0], dark[1], dark[2]), luma(light[0], light[1], light[2])};
}

} // namespace Export
