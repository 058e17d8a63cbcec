/*
 * Writes a symbol as lines of text cells framed by 24-bit colour escapes, and reads such text back
 * as a grey image for --verify. ansiOf takes textOf's plain cells and wraps each line in the same
 * ink and background escapes, then a reset. greyOfAnsi undoes exactly that framing line by line
 * and hands the bare cells to greyOfText. It then repaints the two levels with the greys a reader
 * would see of the colours it found.
 */
#include "export/Ansi.h"

#include "export/PictureSink.h"
#include "export/Text.h"
#include "symbol/SymbolRaster.h"

#include <cmath>
#include <string_view>

namespace Export {

namespace {

constexpr std::string_view Reset = "\x1b[0m";

// The escape that sets the ink (38) or the cell's background (48) to an
// opaque colour, or the terminal's own background for a wholly transparent
// one.
std::string colourEscape(int which, const Colour &colour)
{
    // Only the background can fall back to the terminal's own colour with the default-background
    // escape 49; an ink is always written as its RGB.
    if (which == 48 && colour.a == 0)
        return "\x1b[49m";
    // For ink {0, 128, 255} this gives \x1b[38;2;0;128;255m. Alpha is not written, so readEscape
    // reads any RGB escape back as opaque.
    return "\x1b[" + std::to_string(which) + ";2;" + std::to_string(colour.r) + ";"
           + std::to_string(colour.g) + ";" + std::to_string(colour.b) + "m";
}

// Reads colourEscape's escape at `at`, moving past it.
std::optional<Colour> readEscape(std::string_view line, std::size_t &at, int which)
{
    // The default-background escape comes back as fully transparent white, which seenGreys lays
    // over white paper and so sees as 255.
    if (which == 48 && line.substr(at, 5) == "\x1b[49m") {
        at += 5;
        return Colour{255, 255, 255, 0};
    }
    const std::string head = "\x1b[" + std::to_string(which) + ";2;";
    if (line.substr(at, head.size()) != head)
        return std::nullopt;
    at += head.size();
    int parts[3] = {};
    for (int k = 0; k < 3; ++k) {
        int value = 0, digits = 0;
        // Each part is at most three digits and at most 255, followed by ';' or, for the third
        // part, 'm'. "2550;" stops after 255 and fails because the fourth digit is not the
        // separator.
        while (at < line.size() && line[at] >= '0' && line[at] <= '9' && digits < 3) {
            value = value * 10 + (line[at++] - '0');
            ++digits;
        }
        if (digits == 0 || value > 255 || at >= line.size() || line[at++] != (k < 2 ? ';' : 'm'))
            return std::nullopt;
        parts[k] = value;
    }
    return Colour{std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]), 255};
}

} // namespace

std::string ansiOf(const Symbol::SymbolRaster &raster, const Appearance &appearance)
{
    const std::string start =
        colourEscape(38, appearance.foreground) + colourEscape(48, appearance.background);
    const std::string cells = textOf(raster, false);
    std::string out;
    for (std::size_t at = 0; at < cells.size();) {
        const std::size_t end = cells.find('\n', at);
        out.append(start).append(cells, at, end - at).append(Reset).append("\n");
        at = end + 1;
    }
    return out;
}

std::optional<GreyImage> greyOfAnsi(const std::string &text, int pixels)
{
    std::optional<Appearance> seen;
    std::string cells;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        // A last line without its newline makes the whole text unreadable rather than partly read.
        if (end == std::string::npos)
            return std::nullopt;
        const std::string_view line = std::string_view(text).substr(at, end - at);
        std::size_t i = 0;
        Appearance look;
        const std::optional<Colour> ink = readEscape(line, i, 38);
        const std::optional<Colour> paper = ink ? readEscape(line, i, 48) : std::nullopt;
        // Every line must carry the same pair of colours as the first, else the text is not one
        // that ansiOf wrote.
        if (!paper || !line.ends_with(Reset) || (seen && (seen->foreground != *ink
                                                          || seen->background != *paper)))
            return std::nullopt;
        look.foreground = *ink;
        look.background = *paper;
        seen = look;
        // Only the cells between the escapes and the reset are kept, each ended by a newline
        // again, so greyOfText gets the plain text layout back.
        cells.append(line.substr(i, line.size() - i - Reset.size())).append("\n");
        at = end + 1;
    }
    std::optional<GreyImage> image = greyOfText(cells, false, pixels);
    // Empty text leaves seen unset, so it is refused here whatever greyOfText made of no cells.
    if (!image || !seen)
        return std::nullopt;
    const SeenGreys greys = seenGreys(*seen);
    // A 0 from greyOfText is a dark module and any other value a light one; each becomes the grey
    // seen of the colours read back, so black on white stays 0 and 255.
    for (std::uint8_t &pixel : image->pixels)
        pixel = std::uint8_t(std::lround(pixel == 0 ? greys.dark : greys.light));
    return image;
}

namespace {

constexpr std::string_view Names[] = {"ansi"};

void write(const PictureRequest &request, PictureSink &sink)
{
    const std::string text = ansiOf(request.raster, request.appearance);
    sink.writeAll({text.begin(), text.end()});
}

std::optional<ReadBack> readBack(const std::vector<std::uint8_t> &text, const ReadRequest &request)
{
    std::optional<GreyImage> image = greyOfAnsi({text.begin(), text.end()}, request.pixels);
    if (!image)
        return std::nullopt;
    return ReadBack{std::move(*image)};
}

} // namespace

// With binary false, main's refusal to write binary pictures to a terminal does not apply to this
// format.
constinit const PictureFormat AnsiFormat = {
    .name = "ansi",
    .names = Names,
    .takes = {.colours = true},
    .fixedLook = "a terminal picture is in character cells",
    .opaqueOnly = "a terminal has no transparency",
    .binary = false,
    .reader = "the terminal text reader",
    .raster = drawnRaster,
    .write = write,
    .readBack = readBack,
};

} // namespace Export
