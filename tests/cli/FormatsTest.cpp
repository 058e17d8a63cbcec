// Every picture format of the maker, read back by real readers: PNG decoded
// by libpng, SVG rasterised by librsvg, PDF by Poppler and EPS by
// Ghostscript, then read by ZXing.

#include "export/Png.h"
#include "symbol/SymbolBitmap.h"
#include "symbol/SymbolRaster.h"
#include "tests/cli/Maker.h"
#include "tests/common/QrReader.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

using TestSupport::Outcome;
using TestSupport::readFileBytes;
using TestSupport::run;
using TestSupport::TempDir;

namespace {

struct Grey
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

Grey greyPng(const std::string &file)
{
    Grey grey;
    grey.pixels = Export::greyOfPng(readFileBytes(file), grey.width, grey.height);
    return grey;
}

Symbol::RgbImage rgbOf(const Grey &grey)
{
    Symbol::RgbImage image{grey.width, grey.height, {}};
    image.pixels.resize(grey.pixels.size() * 3);
    for (std::size_t i = 0; i < grey.pixels.size(); ++i)
        image.pixels[3 * i] = image.pixels[3 * i + 1] = image.pixels[3 * i + 2] = grey.pixels[i];
    return image;
}

// The picture as PNG at about 4 pixels a module, by the format's own reader.
Grey rasterised(const TempDir &dir, const std::string &name)
{
    const std::string in = TestSupport::quoted(dir.file(name));
    const std::string out = dir.file("raster.png");
    std::string command;
    if (name.ends_with(".png"))
        return greyPng(dir.file(name));
    if (name.ends_with(".svg"))
        command = "rsvg-convert -w 400 -h 400 -b white -o " + TestSupport::quoted(out) + " " + in;
    if (name.ends_with(".pdf"))
        command = "pdftoppm -r 150 -png -singlefile " + in + " "
                  + TestSupport::quoted(dir.file("raster"));
    if (name.ends_with(".eps"))
        command = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r150 -sOutputFile="
                  + TestSupport::quoted(out) + " " + in;
    EXPECT_EQ(std::system((command + " 2>/dev/null").c_str()), 0) << command;
    return greyPng(out);
}

const std::string Texts[] = {"https://www.orvane.example/", "Ελληνικά γράμματα",
                             "中文測試，漢字", "two\nlines\r\nhere"};

} // namespace

TEST(FormatsTest, EachFormatReadsBackAsTheText)
{
    TempDir dir;
    for (const char *name : {"a.png", "a.svg", "a.pdf", "a.eps", "a.txt"}) {
        for (const std::string &text : Texts) {
            SCOPED_TRACE(std::string(name) + ": " + text);
            const Outcome outcome = run(dir, {"-o", name, "--verify", "--", text});
            ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
            EXPECT_EQ(outcome.out, "");
            if (std::string(name) != "a.txt") {
                EXPECT_EQ(TestSupport::readQr(rgbOf(rasterised(dir, name))), text);
            }
        }
    }
}

TEST(FormatsTest, TheQuietZoneIsMarginModulesOfBackground)
{
    TempDir dir;
    for (const int margin : {0, 2, 4}) {
        SCOPED_TRACE(margin);
        const std::vector<std::string> args = {"--scale", "3", "--margin", std::to_string(margin),
                                               "-o", "q.png", "quiet"};
        ASSERT_EQ(run(dir, args).exitCode, 0);
        const Grey grey = greyPng(dir.file("q.png"));
        const Symbol::SymbolRaster symbol("quiet", 1);
        ASSERT_EQ(grey.width, (symbol.modules() + 2 * margin) * 3);
        const int zone = margin * 3;
        for (int y = 0; y < grey.height; ++y)
            for (int x = 0; x < grey.width; ++x) {
                const bool inZone = x < zone || y < zone || x >= grey.width - zone
                                    || y >= grey.height - zone;
                const bool dark = grey.pixels[std::size_t(y) * grey.width + x] == 0;
                const bool expected = !inZone && symbol.isDark((x - zone) / 3, (y - zone) / 3);
                ASSERT_EQ(dark, expected) << x << "," << y;
            }
    }
}

TEST(FormatsTest, TheLevelChangesTheVersionAsTheCapacityTableSays)
{
    TempDir dir;
    std::string url = "https://www.orvane.example/";
    while (url.size() < 209)
        url += "p";
    // 209 bytes in byte mode: version 9 at L (230 bytes), 10 at M (213) and
    // 15 at H (220), as the standard's capacity table has them.
    const struct { const char *level; int version; } cases[] = {{"L", 9}, {"M", 10}, {"H", 15}};
    for (const auto &c : cases) {
        ASSERT_EQ(run(dir, {"--level", c.level, "--margin", "0", "--scale", "1", "-o", "l.png",
                            url}).exitCode, 0);
        EXPECT_EQ(greyPng(dir.file("l.png")).width, 17 + 4 * c.version) << c.level;
    }
}

TEST(FormatsTest, EciMakesReadersDecodeUtf8AndWithoutItTheSymbolIsTheDesktops)
{
    TempDir dir;
    const std::string text = "Grüße aus Köln";
    for (const bool eci : {true, false}) {
        std::vector<std::string> args = {"--margin", "0", "--scale", "1", "-o", "e.png", text};
        if (eci)
            args.insert(args.begin(), "--eci");
        ASSERT_EQ(run(dir, args).exitCode, 0);
        const Grey grey = greyPng(dir.file("e.png"));
        if (eci) {
            std::vector<std::uint8_t> padded(std::size_t(grey.width + 20) * (grey.height + 20), 255);
            for (int y = 0; y < grey.height; ++y)
                std::copy_n(&grey.pixels[std::size_t(y) * grey.width], grey.width,
                            &padded[std::size_t(y + 10) * (grey.width + 20) + 10]);
            const ZXing::Result result = ZXing::ReadBarcode(
                {padded.data(), grey.width + 20, grey.height + 20, ZXing::ImageFormat::Lum});
            ASSERT_TRUE(result.isValid());
            EXPECT_EQ(result.text(), text); // decoded as UTF-8 because the symbol says so
            continue;
        }
        const Symbol::SymbolRaster desktop(text.c_str(), 1);
        ASSERT_EQ(grey.width, desktop.modules());
        for (int y = 0; y < grey.height; ++y)
            for (int x = 0; x < grey.width; ++x)
                ASSERT_EQ(grey.pixels[std::size_t(y) * grey.width + x] == 0, desktop.isDark(x, y));
    }
}

TEST(FormatsTest, StandardOutputGetsTheFilesBytesAndNothingElse)
{
    TempDir dir;
    for (const char *format : {"png", "svg", "pdf", "utf8", "bmp", "jpg"}) {
        SCOPED_TRACE(format);
        const std::string file = std::string("same.") + (std::string(format) == "utf8" ? "txt" : format);
        ASSERT_EQ(run(dir, {"-o", file, "same bytes"}).exitCode, 0);
        const Outcome piped = run(dir, {"--format", format, "-o", "-", "same bytes"});
        EXPECT_EQ(piped.exitCode, 0);
        const std::vector<unsigned char> bytes = readFileBytes(dir.file(file));
        EXPECT_TRUE(piped.out == std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(piped.err, "");
    }
    for (const std::vector<std::string> &args : {std::vector<std::string>{"--format", "png", "-o", "-", ""},
                                                  {"--format", "svg", "-o", "-", std::string(1300, 'x')}}) {
        const Outcome failed = run(dir, args);
        EXPECT_EQ(failed.exitCode, 1);
        EXPECT_EQ(failed.out, ""); // no "NULL returned" in a pipe
        EXPECT_NE(failed.err, "");
    }
}

TEST(FormatsTest, AnUnreadablePictureFailsVerificationAndIsNotWritten)
{
    TempDir dir;
    for (const char *name : {"same.png", "same.svg", "same.pdf"}) {
        const Outcome outcome =
            run(dir, {"--fg", "808080", "--bg", "808080", "--verify", "-o", name, "x"});
        EXPECT_EQ(outcome.exitCode, 1) << name;
        EXPECT_EQ(outcome.err, "orvane-qr-make: verification failed: no symbol could be read back\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file(name)));
    }
}

TEST(FormatsTest, PhysicalSizeAndColours)
{
    TempDir dir;
    ASSERT_EQ(run(dir, {"--size", "30mm", "-o", "s.svg", "x"}).exitCode, 0);
    const std::string svg = TestSupport::readText(dir.file("s.svg"));
    EXPECT_NE(svg.find("width=\"30mm\" height=\"30mm\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("shape-rendering=\"crispEdges\""), std::string::npos);
    // 1 inch at 300 dpi on 29 modules: 10 pixels a module, and a pHYs chunk.
    ASSERT_EQ(run(dir, {"--size", "1in", "--dpi", "300", "-o", "s.png", "x"}).exitCode, 0);
    EXPECT_EQ(greyPng(dir.file("s.png")).width, 290);
    const std::vector<unsigned char> png = readFileBytes(dir.file("s.png"));
    EXPECT_NE(std::string(png.begin(), png.end()).find("pHYs"), std::string::npos);
    const Outcome tiny = run(dir, {"--size", "2mm", "--dpi", "72", "-o", "t.png", "x"});
    EXPECT_EQ(tiny.exitCode, 1);
    // Colours with transparency read back over white.
    EXPECT_EQ(run(dir, {"--fg", "203080", "--bg", "FFFFFF00", "--verify", "-o", "c.png", "x"})
                  .exitCode, 0);
}
