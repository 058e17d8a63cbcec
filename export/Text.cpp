/*
 * Converts between a symbol raster and half-block terminal text. textOf packs two module rows into
 * each line, choosing from Cells by whether the upper and lower module shows ink. greyOfText
 * parses such text back through the same table into a grey image. TextFormat exposes both through
 * its write and readBack wrappers. invert flips which modules get ink, so reading must use the
 * same invert as writing.
 */
#include "export/Text.h"

#include "export/PictureSink.h"
#include "symbol/SymbolRaster.h"

#include <algorithm>
#include <string_view>

namespace Export {

namespace {

// Ink in the upper and lower half of a character cell.
const char *const Cells[2][2] = {{" ", "\u2584"}, {"\u2580", "\u2588"}};

} // namespace

std::string textOf(const Symbol::SymbolRaster &raster, bool invert)
{
    const int m = raster.modules();
    std::string out;
    for (int y = 0; y < m; y += 2) {
        for (int x = 0; x < m; ++x) {
            const bool upper = raster.isDark(x, y) != invert;
            // With an odd module count the last line has no lower row, so its lower half is blank
            // even with invert.
            const bool lower = y + 1 < m && raster.isDark(x, y + 1) != invert;
            // Indexed by upper, then lower: upper ink with a blank lower half picks Cells[1][0],
            // the upper half block.
            out += Cells[upper][lower];
        }
        out += '\n';
    }
    return out;
}

std::optional<GreyImage> greyOfText(const std::string &text, bool invert, int pixels)
{
    std::vector<std::vector<bool>> ink; // module rows
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return std::nullopt;
        std::vector<bool> upper, lower;
        for (std::size_t i = at; i < end;) {
            int found = -1;
            // Tries the four glyphs in table order; cell holds upper as cell / 2 and lower as cell
            // % 2, so cell 2 is upper ink only.
            for (int cell = 0; cell < 4 && found < 0; ++cell) {
                const std::string_view glyph = Cells[cell / 2][cell % 2];
                if (std::string_view(text).substr(i, glyph.size()) == glyph) {
                    found = cell;
                    i += glyph.size();
                }
            }
            if (found < 0)
                return std::nullopt;
            upper.push_back(found / 2);
            lower.push_back(found % 2);
        }
        ink.push_back(upper);
        ink.push_back(lower);
        at = end + 1;
    }
    const int m = ink.empty() ? 0 : int(ink[0].size());
    // The half row past an odd symbol is blank.
    const bool blankHalfRow = m % 2 == 0 || std::find(ink.back().begin(), ink.back().end(), true)
                                                == ink.back().end();
    // The text must hold exactly the rows of an m-module square rounded up to an even count: m = 5
    // needs 3 lines, giving 6 rows, and the sixth must be blank.
    if (m == 0 || ink.size() != std::size_t(m + 1) / 2 * 2 || !blankHalfRow)
        return std::nullopt;
    const int side = m * pixels;
    const auto width = std::size_t(side);
    GreyImage grey{side, side, std::vector<std::uint8_t>(width * width, 255)};
    for (int y = 0; y < m; ++y) {
        const std::vector<bool> &inkRow = ink[std::size_t(y)];
        // Each of the m rows used must be m cells wide; a ragged line is refused here.
        if (int(inkRow.size()) != m)
            return std::nullopt;
        for (int x = 0; x < m; ++x) {
            // Ink means a dark module, or a light one with invert; each dark module becomes a
            // black square of pixels by pixels.
            if (inkRow[std::size_t(x)] == invert)
                continue; // a light module
            for (int py = y * pixels; py < (y + 1) * pixels; ++py)
                std::fill_n(&grey.pixels[std::size_t(py) * width + std::size_t(x * pixels)],
                            pixels, 0);
        }
    }
    return grey;
}

namespace {

// The extension first: it is the one a file's name is told to have.
constexpr std::string_view Names[] = {"txt", "utf8"};

void write(const PictureRequest &request, PictureSink &sink)
{
    const std::string text = textOf(request.raster, request.invert);
    sink.writeAll({text.begin(), text.end()});
}

std::optional<ReadBack> readBack(const std::vector<std::uint8_t> &text, const ReadRequest &request)
{
    std::optional<GreyImage> image =
        greyOfText({text.begin(), text.end()}, request.invert, request.pixels);
    if (!image)
        return std::nullopt;
    return ReadBack{std::move(*image)};
}

} // namespace

constinit const PictureFormat TextFormat = {
    .name = "utf8",
    .names = Names,
    .takes = {.invert = true},
    .fixedLook = "a terminal picture is in the terminal's own colours and character cells",
    .binary = false,
    .reader = "the terminal text reader",
    .raster = drawnRaster,
    .write = write,
    .readBack = readBack,
};

} // namespace Export
