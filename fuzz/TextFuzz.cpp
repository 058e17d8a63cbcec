// The terminal picture read back, against a reading of its documented form
// written here: lines of half-block cells, each ended by a line break, one
// line for two module rows, as many cells a line as there are module rows,
// and a blank lower half on the last line of an odd symbol. Any matrix
// written by textOf reads back as itself; texts made from one with a fault
// in it, and texts as the bytes come, read back as the form says.

#include "export/Text.h"
#include "fuzz/FuzzInput.h"
#include "symbol/ModuleMatrix.h"
#include "symbol/SymbolRaster.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// The cells: no ink, ink above (U+2580), ink below (U+2584), ink in both
// (U+2588).
const std::string Blank = " ", Upper = "\xE2\x96\x80", Lower = "\xE2\x96\x84",
                  Full = "\xE2\x96\x88";

// Module rows of ink, or nullopt when `text` is not of the form.
std::optional<std::vector<std::vector<bool>>> inkOf(const std::string &text)
{
    std::vector<std::vector<bool>> rows;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos)
            return std::nullopt; // a line without its line break
        std::vector<bool> upper, lower;
        while (at < lineEnd) {
            bool found = false;
            for (const std::string *cell : {&Blank, &Upper, &Lower, &Full}) {
                if (text.compare(at, cell->size(), *cell) == 0 && at + cell->size() <= lineEnd) {
                    upper.push_back(cell == &Upper || cell == &Full);
                    lower.push_back(cell == &Lower || cell == &Full);
                    at += cell->size();
                    found = true;
                    break;
                }
            }
            if (!found)
                return std::nullopt;
        }
        rows.push_back(upper);
        rows.push_back(lower);
        at = lineEnd + 1;
    }
    if (rows.empty())
        return std::nullopt;
    const std::size_t modules = rows[0].size();
    for (const auto &row : rows)
        if (row.size() != modules)
            return std::nullopt;
    if (modules == 0 || rows.size() / 2 != (modules + 1) / 2)
        return std::nullopt;
    if (modules % 2) {
        for (const bool ink : rows.back())
            if (ink)
                return std::nullopt;
        rows.pop_back();
    }
    return rows;
}

// A terminal's picture of the ink: black ink on white, or white on black.
Export::GreyImage shown(const std::vector<std::vector<bool>> &ink, bool invert, int pixels)
{
    const int side = int(ink.size()) * pixels;
    const auto width = std::size_t(side);
    Export::GreyImage grey{side, side, std::vector<std::uint8_t>(width * width)};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            grey.pixels[std::size_t(y) * width + std::size_t(x)] =
                ink[std::size_t(y / pixels)][std::size_t(x / pixels)] != invert ? 0 : 255;
    return grey;
}

bool same(const std::optional<Export::GreyImage> &a, const std::optional<Export::GreyImage> &b)
{
    return a.has_value() == b.has_value()
           && (!a || (a->width == b->width && a->height == b->height && a->pixels == b->pixels));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput bytes(data, size);
    const bool invert = bytes.next() % 2;
    const int pixels = 1 + int(bytes.next() % 3);
    std::string text;
    if (bytes.next() % 4 == 0) {
        text = bytes.rest();
    } else {
        const int modules = 1 + int(bytes.next() % 24);
        Symbol::ModuleMatrix matrix(modules);
        const auto width = std::size_t(modules);
        std::vector<std::vector<bool>> dark(width, std::vector<bool>(width));
        for (int y = 0; y < modules; ++y)
            for (int x = 0; x < modules; ++x)
                matrix.set(x, y, dark[std::size_t(y)][std::size_t(x)] = bytes.next() % 2);
        text = Export::textOf(Symbol::SymbolRaster(matrix, 1), invert);
        // What was written reads back as the matrix, the terminal's way round.
        std::vector<std::vector<bool>> ink = dark;
        for (auto &row : ink)
            for (auto &&module : row)
                module = module != invert;
        if (!same(Export::greyOfText(text, invert, pixels), shown(ink, invert, pixels)))
            std::abort();
        // Then a fault: a byte changed, dropped or added, or a line more.
        const unsigned faults = bytes.next() % 4;
        for (unsigned i = 0; i < faults && !text.empty(); ++i) {
            const std::size_t at = bytes.next() * 256 + bytes.next();
            switch (bytes.next() % 4) {
            case 0: text[at % text.size()] = char(bytes.next()); break;
            case 1: text.erase(at % text.size(), 1); break;
            case 2: text.insert(at % (text.size() + 1), 1, char(bytes.next())); break;
            default: text += text.substr(0, text.find('\n') + 1); break;
            }
        }
    }
    const std::optional<std::vector<std::vector<bool>>> ink = inkOf(text);
    const std::optional<Export::GreyImage> expected =
        ink ? std::optional(shown(*ink, invert, pixels)) : std::nullopt;
    if (!same(Export::greyOfText(text, invert, pixels), expected))
        std::abort();
    return 0;
}
