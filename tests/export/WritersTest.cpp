// Every writer on a symbol small enough to write its picture out here by
// hand: 3 x 3 modules,
//     X . X
//     . X .
//     X X .
// whose dark runs are (column, row, length) (0,0,1) (2,0,1) (1,1,1) (0,2,2).

#include "base/UserError.h"
#include "export/Eps.h"
#include "export/Pdf.h"
#include "export/Png.h"
#include "export/Svg.h"
#include "export/Text.h"
#include "symbol/ModuleMatrix.h"
#include "symbol/SymbolRaster.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Export;

namespace {

const char Art[] = "X . X \n"
                   ". X . \n"
                   "X X . \n";

Symbol::SymbolRaster tiny(int scale)
{
    return {Symbol::ModuleMatrix::fromArt(Art), scale};
}

Appearance look(Colour fg, Colour bg, std::optional<double> dpi = {},
                std::optional<double> sizeMm = {})
{
    return {fg, bg, dpi, sizeMm};
}

std::string text(const std::vector<std::uint8_t> &bytes)
{
    return {bytes.begin(), bytes.end()};
}

std::string inflated(const std::string &packed)
{
    std::string out(1 << 16, '\0');
    uLongf size = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size,
                   reinterpret_cast<const Bytef *>(packed.data()), uLong(packed.size()))
        != Z_OK)
        return "(not zlib)";
    out.resize(size);
    return out;
}

struct Chunk
{
    std::string type;
    std::string data;
};

// The chunks of a PNG file, each one's CRC checked.
std::vector<Chunk> chunksOf(const std::string &png)
{
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    std::vector<Chunk> chunks;
    const auto number = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(png.at(at + i));
        return value;
    };
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = number(at);
        chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
        const std::string typed = png.substr(at + 4, 4 + length);
        EXPECT_EQ(number(at + 8 + length),
                  crc32(0, reinterpret_cast<const Bytef *>(typed.data()), uInt(typed.size())))
            << chunks.back().type;
        at += 12 + length;
    }
    return chunks;
}

// The 1-bit pixels of a PNG's image data, `width` x `height`, row by row:
// the rows inflated and unfiltered as the format says.
std::vector<int> bitsOf(const std::vector<Chunk> &chunks, int width, int height)
{
    std::string packed;
    for (const Chunk &chunk : chunks)
        if (chunk.type == "IDAT")
            packed += chunk.data;
    const std::string rows = inflated(packed);
    const std::size_t rowBytes = std::size_t(width + 7) / 8;
    EXPECT_EQ(rows.size(), (rowBytes + 1) * std::size_t(height));
    std::vector<std::uint8_t> previous(rowBytes), row(rowBytes);
    std::vector<int> bits;
    for (int y = 0; y < height && rows.size() == (rowBytes + 1) * std::size_t(height); ++y) {
        const char *line = rows.data() + y * (rowBytes + 1);
        const int filter = static_cast<unsigned char>(line[0]);
        EXPECT_LE(filter, 4) << "row " << y;
        if (filter > 4)
            return {};
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i > 0 ? row[i - 1] : 0, b = previous[i], c = i > 0 ? previous[i - 1] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            const int predicted[] = {0, a, b, (a + b) / 2,
                                     pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
            row[i] = std::uint8_t(static_cast<unsigned char>(line[1 + i]) + predicted[filter]);
        }
        for (int x = 0; x < width; ++x)
            bits.push_back(row[std::size_t(x) / 8] >> (7 - x % 8) & 1);
        previous = row;
    }
    return bits;
}

// The art at `scale` pixels a module: `dark` for dark modules, else `light`.
std::vector<int> expectedBits(int scale, int dark, int light)
{
    const Symbol::ModuleMatrix matrix = Symbol::ModuleMatrix::fromArt(Art);
    std::vector<int> bits;
    for (int y = 0; y < 3 * scale; ++y)
        for (int x = 0; x < 3 * scale; ++x)
            bits.push_back(matrix.isDark(x / scale, y / scale) ? dark : light);
    return bits;
}

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values)
        out += char(v);
    return out;
}

} // namespace

TEST(WritersTest, TerminalTextIsTwoModuleRowsALineInHalfBlocks)
{
    EXPECT_EQ(textOf(tiny(1), false), "\u2580\u2584\u2580\n\u2580\u2580 \n");
    // Ink for the light modules; the half row past the symbol stays blank.
    EXPECT_EQ(textOf(tiny(3), true), "\u2584\u2580\u2584\n  \u2580\n");
    const Symbol::SymbolRaster even(Symbol::ModuleMatrix::fromArt("X . \n. X \n"), 1);
    EXPECT_EQ(textOf(even, false), "\u2580\u2584\n");
}

TEST(WritersTest, PngIsTheRasterBitForBitWithTheColoursItNeeds)
{
    const Colour black{0, 0, 0, 255}, white{255, 255, 255, 255};
    const struct
    {
        const char *what;
        Appearance appearance;
        std::string palette; // empty: 1-bit greyscale, black 0
        std::string transparency;
        std::string density;
    } cases[] = {
        {"black on white", look(black, white), "", "", ""},
        // The dark entry is the foreground laid over the background:
        // 0000FF at 128/255 over FFFF00 is 7F7F80.
        {"translucent blue on yellow", look({0, 0, 255, 128}, {255, 255, 0, 255}),
         bytes({0xFF, 0xFF, 0x00, 0x7F, 0x7F, 0x80}), "", ""},
        {"translucent black on nothing", look({0, 0, 0, 128}, {255, 255, 255, 0}),
         bytes({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00}), bytes({0x00, 0x80}), ""},
        // 300 an inch is 11811 a metre (11811.02), unit 1: metres.
        {"at 300 dpi", look(black, white, 300.0), "", "",
         bytes({0, 0, 0x2E, 0x23, 0, 0, 0x2E, 0x23, 1})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Chunk> chunks = chunksOf(text(pngOf(tiny(2), c.appearance)));
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks.front().type, "IHDR");
        // 6 x 6, 1 bit, greyscale (0) or palette (3), deflate, adaptive filters, no interlace.
        EXPECT_EQ(chunks.front().data,
                  bytes({0, 0, 0, 6, 0, 0, 0, 6, 1, c.palette.empty() ? 0 : 3, 0, 0, 0}));
        EXPECT_EQ(chunks.back().type, "IEND");
        std::string palette, transparency, density;
        for (const Chunk &chunk : chunks) {
            if (chunk.type == "PLTE")
                palette = chunk.data;
            else if (chunk.type == "tRNS")
                transparency = chunk.data;
            else if (chunk.type == "pHYs")
                density = chunk.data;
            else
                EXPECT_TRUE(chunk.type == "IHDR" || chunk.type == "IDAT" || chunk.type == "IEND")
                    << chunk.type;
        }
        EXPECT_EQ(palette, c.palette);
        EXPECT_EQ(transparency, c.transparency);
        EXPECT_EQ(density, c.density);
        // Greyscale: black 0, white 1; palette: background 0, foreground 1.
        EXPECT_EQ(bitsOf(chunks, 6, 6),
                  c.palette.empty() ? expectedBits(2, 0, 1) : expectedBits(2, 1, 0));
    }
}

TEST(WritersTest, PngIsTheRasterBitForBitAtEveryScale)
{
    // 1 pixel a module, 2 (where repeated rows may be filtered Up) and more
    // (where they are packed at another level); the chunks as ever.
    for (const int scale : {1, 2, 3, 8}) {
        SCOPED_TRACE(scale);
        const std::vector<Chunk> chunks = chunksOf(text(pngOf(tiny(scale), {})));
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[0].data, bytes({0, 0, 0, 3 * scale, 0, 0, 0, 3 * scale, 1, 0, 0, 0, 0}));
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        EXPECT_EQ(chunks[2].data, "");
        EXPECT_EQ(bitsOf(chunks, 3 * scale, 3 * scale), expectedBits(scale, 0, 1));
    }
}

TEST(WritersTest, SvgIsOnePathStrokingTheDarkRunsAlongTheRowCentres)
{
    // The background a 3 x 3 square, then the runs (0,0,1) (2,0,1) (1,1,1)
    // (0,2,2): the first move absolute, on row 0's centre .5; then each from
    // where the last run ended: 1 right, 2 left and a row down, 2 left and a
    // row down.
    EXPECT_EQ(svgOf(tiny(2), {}, 2),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 3 3\" "
              "width=\"6\" height=\"6\" shape-rendering=\"crispEdges\">"
              "<path fill=\"#fff\" d=\"M0 0h3v3H0\"/>"
              "<path stroke=\"#000\" d=\"M0 .5h1m1 0h1m-2 1h1m-2 1h2\"/>"
              "</svg>\n");
    // 30 mm a side; a clear background is left out, a translucent colour keeps
    // its opacity (128/255, to three places, no leading zero); 0000FF is #00f.
    EXPECT_EQ(svgOf(tiny(2), look({0, 0, 255, 128}, {255, 255, 0, 0}, {}, 30.0), 2),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 3 3\" "
              "width=\"30mm\" height=\"30mm\" shape-rendering=\"crispEdges\">"
              "<path stroke=\"#00f\" stroke-opacity=\".502\" "
              "d=\"M0 .5h1m1 0h1m-2 1h1m-2 1h2\"/>"
              "</svg>\n");
    // Colours whose digits do not pair keep all six.
    const std::string coloured =
        svgOf(tiny(2), look({0x12, 0x34, 0x56, 255}, {0xFF, 0x88, 0x00, 255}), 2);
    EXPECT_NE(coloured.find("<path fill=\"#f80\" d=\"M0 0h3v3H0\"/>"), std::string::npos);
    EXPECT_NE(coloured.find("<path stroke=\"#123456\" d="), std::string::npos);
}

TEST(WritersTest, SvgMovesAbsolutelyWhereThatIsShorter)
{
    // 104 modules a side, dark only at (103, 0) and (0, 1): back to column 0
    // a row down is "m-104 1" relative but "M0 1.5" absolute.
    std::string art;
    for (int y = 0; y < 104; ++y) {
        for (int x = 0; x < 104; ++x)
            art += (x == 103 && y == 0) || (x == 0 && y == 1) ? "X " : ". ";
        art += "\n";
    }
    const std::string svg = svgOf({Symbol::ModuleMatrix::fromArt(art), 1}, {}, 1);
    EXPECT_NE(svg.find(" d=\"M103 .5h1M0 1.5h1\"/>"), std::string::npos) << svg;
}

TEST(WritersTest, EpsDrawsTheRunsFromTheBottomInModuleUnits)
{
    unsetenv("SOURCE_DATE_EPOCH");
    // 2 pixels a module at 96 an inch: 1.5 pt a module, 4.5 pt a side, 5 rounded
    // outward. Rows count from the bottom in PostScript: row 0 is at 2.
    EXPECT_EQ(text(epsOf(tiny(2), {}, 2)),
              "%!PS-Adobe-3.0 EPSF-3.0\n"
              "%%Creator: orvane-qr-make\n"
              "%%BoundingBox: 0 0 5 5\n"
              "%%HiResBoundingBox: 0 0 4.5 4.5\n"
              "%%LanguageLevel: 2\n"
              "%%Pages: 1\n"
              "%%EndComments\n"
              "%%Page: 1 1\n"
              "save\n"
              "2 dict begin\n"
              "/R { 3 1 roll moveto dup 0 rlineto 0 1 rlineto neg 0 rlineto closepath } bind def\n"
              "1.5 dup scale\n"
              "1 1 1 setrgbcolor\n"
              "0 0 3 3 rectfill\n"
              "newpath\n"
              "0 2 1 R 2 2 1 R 1 1 1 R 0 0 2 R\n"
              "0 0 0 setrgbcolor\n"
              "fill\n"
              "end\n"
              "restore\n"
              "showpage\n"
              "%%EOF\n");
    // 30 mm: 85.0394 pt a side (86 outward), 10 mm or 28.346457 pt a module;
    // a clear background is not drawn.
    const std::string red = text(epsOf(tiny(2), look({255, 0, 0, 255}, {0, 0, 0, 0}, {}, 30.0), 2));
    EXPECT_NE(red.find("%%BoundingBox: 0 0 86 86\n%%HiResBoundingBox: 0 0 85.0394 85.0394\n"),
              std::string::npos);
    EXPECT_NE(red.find("28.346457 dup scale\nnewpath\n0 2 1 R 2 2 1 R 1 1 1 R 0 0 2 R\n"
                       "1 0 0 setrgbcolor\nfill\n"),
              std::string::npos);
}

TEST(WritersTest, RgbaPngIsThePixelsUnfilteredInSrgb)
{
    // 3 x 2 pixels, each byte its own, transparency and all.
    std::vector<std::uint8_t> pixels(3 * 2 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 11);
    const std::vector<Chunk> chunks = chunksOf(text(rgbaPng(3, 2, pixels.data())));
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[0].data, bytes({0, 0, 0, 3, 0, 0, 0, 2, 8, 6, 0, 0, 0}));
    EXPECT_EQ(chunks[1].type, "sRGB");
    EXPECT_EQ(chunks[1].data, bytes({0}));
    EXPECT_EQ(chunks[2].type, "IDAT");
    std::string rows;
    for (std::size_t y = 0; y < 2; ++y) {
        rows += '\0';
        rows.append(reinterpret_cast<const char *>(&pixels[y * 12]), 12);
    }
    EXPECT_EQ(inflated(chunks[2].data), rows);
    EXPECT_EQ(chunks[3].type, "IEND");
    try {
        rgbaPng(0, 2, pixels.data());
        ADD_FAILURE() << "a picture of no pixels was written";
    } catch (const Base::UserError &error) {
        EXPECT_STREQ(error.what(), "PNG error: the picture is 0 x 2 pixels");
    }
}

TEST(WritersTest, PdfIsOnePageOfTheRunsWithAnExactCrossReference)
{
    const std::string pdf = text(pdfOf(tiny(2), {}, 2));
    EXPECT_EQ(pdf.substr(0, 9), "%PDF-1.4\n");
    EXPECT_NE(pdf.find("/MediaBox [0 0 4.5 4.5]"), std::string::npos);
    const std::size_t start = pdf.find("stream\n") + 7, end = pdf.find("\nendstream");
    ASSERT_LT(start, end);
    EXPECT_NE(pdf.find("<< /Length " + std::to_string(end - start) + " /Filter /FlateDecode >>"),
              std::string::npos);
    EXPECT_EQ(inflated(pdf.substr(start, end - start)),
              "1.5 0 0 1.5 0 0 cm\n"
              "1 1 1 rg\n"
              "0 0 3 3 re f\n"
              "0 0 0 rg\n"
              "0 2 1 1 re\n"
              "2 2 1 1 re\n"
              "1 1 1 1 re\n"
              "0 0 2 1 re\n"
              "f\n");
    // Each object where the cross-reference says, and the table where
    // startxref says.
    const std::size_t table = pdf.find("\nxref\n") + 1;
    ASSERT_NE(table, std::string::npos);
    for (int object = 1; object <= 5; ++object) {
        const std::size_t entry = table + 9 + 20 * std::size_t(object);
        const std::string offset = pdf.substr(entry, 10);
        EXPECT_EQ(pdf.substr(std::stoul(offset), 8), std::to_string(object) + " 0 obj\n")
            << object;
    }
    EXPECT_NE(pdf.find("startxref\n" + std::to_string(table) + "\n%%EOF"), std::string::npos);
    EXPECT_EQ(pdf.find("CreationDate"), std::string::npos);
}
