// Every picture format of the maker, read back by readers that owe nothing to
// it: PNG through libpng, SVG rasterised by librsvg, PDF by Poppler and EPS by
// Ghostscript, then read by ZXing and zbarimg.

#include "symbol/SymbolRaster.h"
#include "tests/cli/Maker.h"
#include "tests/cli/Readers.h"
#include "tests/common/QrReader.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using TestSupport::Outcome;
using TestSupport::readFileBytes;
using TestSupport::readGreyPng;
using TestSupport::run;
using TestSupport::TempDir;

namespace {

// The data ZXing reads in the picture as its format's own program renders it.
std::optional<std::string> zxingRead(const std::string &file)
{
    // The file goes through its format's own renderer, is read back as grey pixels and widened to
    // RGB for the QR reader. Comparing the returned optional with a string fails whenever nothing
    // was read.
    return TestSupport::readQr(rgbOf(readGreyPng(TestSupport::rasterised(file))));
}

// The line-break entry mixes LF and CRLF, so a round trip must keep each break byte for byte. The
// first entry is used again by the PNG size test.
const std::string Texts[] = {"https://www.orvane.example/", "Ελληνικά γράμματα",
                             "中文測試，漢字", "two\nlines\r\nhere"};

} // namespace

// Each of the five formats is made from each text with --eci and --verify, and every picture is
// then read back by both ZXing and zbarimg.
TEST(FormatsTest, EachFormatReadsBackAsTheText)
{
    TempDir dir;
    for (const char *name : {"a.png", "a.svg", "a.pdf", "a.eps", "a.txt"}) {
        for (const std::string &text : Texts) {
            SCOPED_TRACE(std::string(name) + ": " + text);
            // The "--" ends the options, so the text is always taken as data.
            const Outcome outcome = run(dir, {"-o", name, "--eci", "--verify", "--", text});
            ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
            // The picture goes to the named file, so standard output must stay empty.
            EXPECT_EQ(outcome.out, "");
            // A text file is no picture, so only its exit code and output are checked.
            if (std::string(name) != "a.txt") {
                EXPECT_EQ(zxingRead(dir.file(name)), text);
                EXPECT_EQ(TestSupport::zbarRead(TestSupport::rasterised(dir.file(name))), text);
            }
        }
    }
}

TEST(FormatsTest, TheQuietZoneIsMarginModulesOfBackground)
{
    TempDir dir;
    // Margins of 0, 2 and 4 at scale 3 cover both an empty quiet zone and a wide one.
    for (const int margin : {0, 2, 4}) {
        SCOPED_TRACE(margin);
        const std::vector<std::string> args = {"--scale", "3", "--margin", std::to_string(margin),
                                               "-o", "q.png", "quiet"};
        ASSERT_EQ(run(dir, args).exitCode, 0);
        const TestSupport::GreyPng grey = readGreyPng(dir.file("q.png"));
        const Symbol::SymbolRaster symbol("quiet", 1);
        // Each side is the symbol's modules plus a margin on both sides, times the scale. With 21
        // modules and a margin of 2 that would be (21 + 4) × 3 = 75 pixels.
        ASSERT_EQ(grey.width, (symbol.modules() + 2 * margin) * 3);
        const int zone = margin * 3;
        for (int y = 0; y < grey.height; ++y)
            for (int x = 0; x < grey.width; ++x) {
                // A pixel is in the quiet zone if it lies within zone pixels of any of the four
                // edges.
                const bool inZone = x < zone || y < zone || x >= grey.width - zone
                                    || y >= grey.height - zone;
                // Only pure black counts as dark, so grey edge pixels would fail the check.
                const bool dark = grey.pixels[std::size_t(y) * grey.width + x] == 0;
                // Integer division maps a pixel to its module. With a margin of 2, zone is 6, and
                // pixel x = 10 falls in module (10 − 6) / 3 = 1. Every pixel of the whole picture
                // is checked, and the first mismatch stops the loop.
                const bool expected = !inZone && symbol.isDark((x - zone) / 3, (y - zone) / 3);
                ASSERT_EQ(dark, expected) << x << "," << y;
            }
    }
}

TEST(FormatsTest, TheLevelChangesTheVersionAsTheCapacityTableSays)
{
    TempDir dir;
    std::string url = "https://www.orvane.example/";
    // The 27-byte address is padded with 'p' up to exactly 209 bytes. Lowercase letters keep the
    // text in byte mode.
    while (url.size() < 209)
        url += "p";
    // 209 bytes in byte mode: version 9 at L (230 bytes), 10 at M (213) and
    // 15 at H (220), as the standard's capacity table has them.
    const struct { const char *level; int version; } cases[] = {{"L", 9}, {"M", 10}, {"H", 15}};
    for (const auto &c : cases) {
        ASSERT_EQ(run(dir, {"--level", c.level, "--margin", "0", "--scale", "1", "-o", "l.png",
                            url}).exitCode, 0);
        // At scale 1 with no margin, the width in pixels is the side of the symbol in modules, 17
        // + 4 × version. Version 10 at M gives 57.
        EXPECT_EQ(readGreyPng(dir.file("l.png")).width, 17 + 4 * c.version) << c.level;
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
        const TestSupport::GreyPng grey = readGreyPng(dir.file("e.png"));
        if (eci) {
            // The symbol is drawn with no margin. Copying it into a white frame 10 pixels wider on
            // each side gives ZXing a quiet zone to find it by.
            std::vector<std::uint8_t> padded(std::size_t(grey.width + 20) * (grey.height + 20), 255);
            for (int y = 0; y < grey.height; ++y)
                std::copy_n(&grey.pixels[std::size_t(y) * grey.width], grey.width,
                            &padded[std::size_t(y + 10) * (grey.width + 20) + 10]);
            const ZXing::Result result = ZXing::ReadBarcode(
                {padded.data(), grey.width + 20, grey.height + 20, ZXing::ImageFormat::Lum});
            ASSERT_TRUE(result.isValid());
            EXPECT_EQ(result.text(), text); // decoded as UTF-8 because the symbol says so
            // The ECI picture is not compared module by module. Only the case without ECI goes on.
            continue;
        }
        // Without --eci, the picture must match, module for module, a symbol built in the test
        // from the same text.
        const Symbol::SymbolRaster desktop(text.c_str(), 1);
        // With scale 1 and margin 0, each pixel is one module, so the width must equal the module
        // count.
        ASSERT_EQ(grey.width, desktop.modules());
        for (int y = 0; y < grey.height; ++y)
            for (int x = 0; x < grey.width; ++x)
                ASSERT_EQ(grey.pixels[std::size_t(y) * grey.width + x] == 0, desktop.isDark(x, y));
    }
}

TEST(FormatsTest, StandardOutputGetsTheFilesBytesAndNothingElse)
{
    TempDir dir;
    for (const char *format : {"png", "svg", "pdf", "eps", "utf8", "bmp", "jpg"}) {
        SCOPED_TRACE(format);
        // The utf8 format is written to a .txt file. Each other format uses its own name as the
        // extension.
        const std::string file = std::string("same.") + (std::string(format) == "utf8" ? "txt" : format);
        ASSERT_EQ(run(dir, {"-o", file, "same bytes"}).exitCode, 0);
        // "-o -" sends the same picture to standard output. Its bytes must equal those of the file
        // made just before.
        const Outcome piped = run(dir, {"--format", format, "-o", "-", "same bytes"});
        EXPECT_EQ(piped.exitCode, 0);
        const std::vector<unsigned char> bytes = readFileBytes(dir.file(file));
        // EXPECT_TRUE reports a mismatch without printing the binary contents of either side.
        EXPECT_TRUE(piped.out == std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(piped.err, "");
    }
    // An empty text, and 1300 bytes, more than the level-H capacity of 1273 used in the long-text
    // test, must both fail when piped.
    for (const std::vector<std::string> &args : {std::vector<std::string>{"--format", "png", "-o", "-", ""},
                                                  {"--format", "svg", "-o", "-", std::string(1300, 'x')}}) {
        const Outcome failed = run(dir, args);
        EXPECT_EQ(failed.exitCode, 1);
        // A failure must leave the pipe empty, with only a message on standard error.
        EXPECT_EQ(failed.out, ""); // no "NULL returned" in a pipe
        EXPECT_NE(failed.err, "");
    }
}

TEST(FormatsTest, AnUnreadablePictureFailsVerificationAndIsNotWritten)
{
    TempDir dir;
    for (const char *name : {"same.png", "same.svg", "same.pdf", "same.eps"}) {
        const Outcome outcome =
            run(dir, {"--fg", "808080", "--bg", "808080", "--verify", "-o", name, "x"});
        EXPECT_EQ(outcome.exitCode, 1) << name;
        EXPECT_EQ(outcome.err, "orvane-qr-make: verification failed: the dark modules are no "
                               "darker than the light ones: readers need dark on light\n");
        // A picture that fails verification must not be left on disk.
        EXPECT_FALSE(std::filesystem::exists(dir.file(name)));
    }
}

// One verdict a colour, whatever the format and the scale: each composed
// over white in sRGB as viewers do, and a pass read by zbarimg as well.
TEST(FormatsTest, TheSameColoursGetTheSameVerdictInEveryFormatAndScale)
{
    TempDir dir;
    // An eight-digit colour carries an alpha byte. The translucent flag marks the cases whose
    // colours have one, which EPS must refuse.
    const struct { const char *fg; const char *bg; bool readable; bool translucent; } colours[] = {
        {"888888", "FFFFFF", true, false},  {"000000C0", "FFFFFF", true, true},
        {"00000080", "FFFFFF", true, true}, {"00008080", "FFFFFF", true, true},
        {"777777", "FFFFFF", true, false},  {"FFFFFF", "FFFFFF", false, false},
        // Over a coloured background: the dark modules are the foreground
        // laid over it, in every format.
        {"000000C0", "8888FF", true, true}, {"00000080", "C0C0FF80", true, true},
        // Colours are grey as readers take them (luma), in EPS too.
        {"FF0000", "FFFFFF", true, false},  {"0000FF", "FFFF00", true, false},
    };
    const std::string text = "https://www.orvane.example/";
    for (const auto &colour : colours) {
        for (const char *format : {"png", "svg", "pdf", "eps"}) {
            for (const char *scale : {"2", "4", "8", "16"}) {
                SCOPED_TRACE(std::string(colour.fg) + " on " + colour.bg + " " + format + " at "
                             + scale);
                const std::string name = std::string("c.") + format;
                // Removing the file first keeps a picture from an earlier pass from being read in
                // place of this one.
                std::filesystem::remove(dir.file(name));
                const Outcome outcome = run(dir, {"--fg", colour.fg, "--bg", colour.bg, "--scale",
                                                  scale, "--verify", "-o", name, text});
                if (colour.translucent && std::string(format) == "eps") {
                    // PostScript has no transparency: refused, not misdrawn.
                    EXPECT_EQ(outcome.exitCode, 2);
                    // An rfind at position 0 equal to 0 is a starts-with test, so only the
                    // beginning of the message is fixed.
                    EXPECT_EQ(outcome.err.rfind("orvane-qr-make: --fg is translucent, and EPS "
                                                "cannot show it",
                                                0),
                              0u)
                        << outcome.err;
                    continue;
                }
                // White on white is the one unreadable pair, and it must fail verification with
                // exit code 1.
                ASSERT_EQ(outcome.exitCode, colour.readable ? 0 : 1) << outcome.err;
                if (colour.readable) {
                    // zbarimg is a second reader, so a pass judged by the maker alone is not
                    // enough.
                    EXPECT_EQ(TestSupport::zbarRead(TestSupport::rasterised(dir.file(name))),
                              text);
                }
            }
        }
    }
}

TEST(FormatsTest, LongTextsVerifyUpToTheCapacityInTheDrawnFormats)
{
    TempDir dir;
    // Byte mode: a version 40 symbol holds 2953 bytes at level L and 1273 at H.
    const struct { const char *level; std::size_t capacity; } levels[] = {{"L", 2953}, {"H", 1273}};
    for (const char *name : {"long.svg", "long.pdf", "long.eps"}) {
        for (const auto &level : levels) {
            SCOPED_TRACE(std::string(name) + " at " + level.level);
            std::string text;
            // A step of 7 through 26 letters visits every letter before any repeats, since 7 and
            // 26 share no factor: a, h, o, v, c, and so on. The letters are lowercase, so the text
            // is kept in byte mode.
            for (std::size_t i = 0; text.size() < level.capacity; ++i)
                text += "abcdefghijklmnopqrstuvwxyz"[i * 7 % 26];
            // Exactly at capacity, the text must encode, verify and read back.
            Outcome outcome = run(dir, {"--level", level.level, "--verify", "-o", name, text});
            ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
            EXPECT_EQ(zxingRead(dir.file(name)), text);
            // One byte more must be refused with the length message.
            outcome = run(dir, {"--level", level.level, "--verify", "-o", name, text + "z"});
            EXPECT_EQ(outcome.exitCode, 1);
            EXPECT_EQ(outcome.err, "orvane-qr-make: The text is too long for a QR Code symbol.\n");
        }
    }
}

TEST(FormatsTest, ABatchOfLongSvgLinesVerifiesWithoutCrashing)
{
    TempDir dir;
    std::string input;
    // The third line, 1273 bytes long, is the longest of the batch.
    for (const int length : {300, 1000, 1273, 20})
        input += std::string(std::size_t(length), 'a') + "\n";
    const Outcome outcome = run(dir, {"--batch", "--verify", "-o", "{n}.svg"}, input);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // The test expects {n} to count the lines from 1, so 3.svg holds the line of 1273 bytes.
    EXPECT_EQ(zxingRead(dir.file("3.svg")), std::string(1273, 'a'));
}

TEST(FormatsTest, VerificationJudgesTheTextReadersShow)
{
    TempDir dir;
    const std::string differently = "orvane-qr-make: verification failed: readers may show this "
                                    "text differently; --eci marks it as UTF-8\n";
    // UTF-8 text beyond ASCII passes only with --eci. Bytes that are not UTF-8 pass only without
    // it.
    const struct { std::string text; bool eci; int exitCode; std::string err; } cases[] = {
        {"Grüße 東京", false, 1, differently},
        {"café", false, 1, differently},
        {"Grüße 東京", true, 0, ""},
        {"plain ASCII, ~ and \\ too", false, 0, ""},
        // Not UTF-8: bytes, compared as bytes; ECI would call them UTF-8.
        {"\xff\xfe latin-1 \xe9", false, 0, ""},
        {"\xff\xfe latin-1 \xe9", true, 1,
         "orvane-qr-make: --eci marks the text as UTF-8, and this input is not UTF-8.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Removing the file first means the existence check below reflects this run alone.
        std::filesystem::remove(dir.file("t.png"));
        std::vector<std::string> args = {"--verify", "-o", "t.png"};
        if (c.eci)
            args.push_back("--eci");
        // The text is given on standard input rather than as an argument.
        const Outcome outcome = run(dir, args, c.text);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.err, c.err);
        // A file must exist exactly when the run succeeded.
        EXPECT_EQ(std::filesystem::exists(dir.file("t.png")), c.exitCode == 0);
        if (c.exitCode == 0) {
            EXPECT_EQ(TestSupport::zbarRead(dir.file("t.png"), true), c.text);
        }
        // The plain read is made only for the table's UTF-8 texts, the ones not led by the 0xFF
        // byte.
        if (c.exitCode == 0 && c.text[0] != '\xff') {
            EXPECT_EQ(TestSupport::zbarRead(dir.file("t.png")), c.text); // as zbarimg shows it
        }
    }
}

TEST(FormatsTest, BytesWithANulAreEncodedAsEightBitData)
{
    TempDir dir;
    // The length is given explicitly because the literal holds NUL bytes; a plain C-string
    // constructor would stop at the first one.
    const std::string data("a\0b\0\xff\n", 6);
    // Every format, the text and BMP ones included, must verify data holding NULs.
    for (const char *name : {"n.png", "n.svg", "n.pdf", "n.eps", "n.txt", "n.bmp"}) {
        SCOPED_TRACE(name);
        const Outcome outcome = run(dir, {"--verify", "-o", name}, data);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    }
    EXPECT_EQ(TestSupport::zbarRead(dir.file("n.png"), true), data);
    EXPECT_EQ(zxingRead(dir.file("n.pdf")), data);
    // A NUL alone and a NUL at either end.
    for (const std::string &edge :
         {std::string(1, '\0'), std::string("\0x", 2), std::string("x\0", 2)}) {
        ASSERT_EQ(run(dir, {"--verify", "-o", "e.png"}, edge).exitCode, 0);
        EXPECT_EQ(TestSupport::zbarRead(dir.file("e.png"), true), edge);
    }
}

namespace {

// The width and the density of a PNG file as pngcheck reports them.
struct Density
{
    // The width in pixels, or zero if pngcheck's report has none.
    long width = 0;
    // The horizontal density in pixels a metre, or zero if no pHYs line was found.
    long perMetre = 0;
};

Density pngcheck(const std::string &file)
{
    const std::string report =
        TestSupport::commandOutput("pngcheck -v " + TestSupport::quoted(file));
    Density density;
    const std::size_t image = report.find(" image, ");
    const std::size_t phys = report.find("pixels/meter");
    if (image != std::string::npos)
        density.width = std::stol(report.substr(report.rfind('\n', image) + 1));
    if (phys != std::string::npos)
        density.perMetre = std::stol(report.substr(report.rfind(' ', report.rfind('x', phys)) + 1));
    return density;
}

} // namespace

TEST(FormatsTest, PngSizeIsTheSizeAskedForInWholePixelsAModule)
{
    TempDir dir;
    const std::string text110(110, 'a');
    const struct {
        const char *size;
        double mm;
        const char *dpi;
        const std::string &text;
    } cases[] = {
        {"30mm", 30, nullptr, text110}, {"50mm", 50, nullptr, text110},
        {"1in", 25.4, "300", Texts[0]}, {"2.5cm", 25, "600", Texts[0]},
        {"72pt", 25.4, "150", Texts[0]}, {"17.5mm", 17.5, "203", Texts[0]},
    };
    for (const auto &c : cases) {
        // The trace shows 300 whenever no --dpi is given, as the expectations below assume.
        SCOPED_TRACE(std::string(c.size) + " at " + (c.dpi ? c.dpi : "300"));
        std::vector<std::string> args = {"--size", c.size, "--verify", "-o", "s.png", c.text};
        if (c.dpi) {
            // --dpi goes in front, keeping the text last.
            args.insert(args.begin(), {"--dpi", c.dpi});
        }
        const Outcome outcome = run(dir, args);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        const Density density = pngcheck(dir.file("s.png"));
        const int modules =
            Symbol::SymbolRaster(c.text.c_str(), 1, {Symbol::Level::H, false, 4}).modules();
        // A missing density would leave zero, so this also catches a PNG written without a pHYs
        // chunk.
        ASSERT_GT(density.perMetre, 0);
        // Each module must get whole pixels, so the width divides evenly by the module count.
        EXPECT_EQ(density.width % modules, 0);
        const double pixels = double(density.width) / double(modules);
        EXPECT_GE(pixels, 3);
        // The whole pixels nearest to the size at the dpi.
        const double dpi = c.dpi ? std::stod(c.dpi) : 300;
        // The pixels a module are the asked-for size at the dpi, divided by the modules and
        // rounded. For 30 mm at 300 dpi that is 354.3 pixels; were there 45 modules, 7.87 rounds
        // to 8.
        EXPECT_EQ(pixels, std::round(c.mm / 25.4 * dpi / modules));
        // Width over density, times 1000, gives the printed size in millimetres, which must be
        // within 0.5% of the request.
        EXPECT_NEAR(double(density.width) / double(density.perMetre) * 1000, c.mm, c.mm * 0.005);
        EXPECT_EQ(TestSupport::zbarRead(dir.file("s.png")), c.text);
    }
}

TEST(FormatsTest, APngSizeTooSmallForThreePixelsAModuleIsRefusedWithOneThatWorks)
{
    TempDir dir;
    const struct { const char *size; const char *dpi; const char *smallest; } cases[] = {
        {"5mm", nullptr, "6.2mm"},  // 29 modules at 300 dpi: 2.5 pixels round to 3
        {"2mm", "72", "25.6mm"},    // at 72 dpi
        {"0.1in", "600", "3.1mm"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        std::filesystem::remove(dir.file("t.png"));
        std::vector<std::string> args = {"--size", c.size, "-o", "t.png", "x"};
        if (c.dpi)
            args.insert(args.begin(), {"--dpi", c.dpi});
        const Outcome outcome = run(dir, args);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, std::string("orvane-qr-make: The size is too small: the symbol's 29 "
                                           "modules would get fewer than 3 pixels each at ")
                                   + (c.dpi ? c.dpi : "300") + " dpi; " + c.smallest
                                   + " or more works.\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file("t.png")));
        // The size value sits at index 3 when --dpi was put in front, otherwise at 1. It is
        // replaced by the suggested smallest size, which must then succeed.
        args[c.dpi ? 3 : 1] = c.smallest;
        EXPECT_EQ(run(dir, args).exitCode, 0);
    }
}

TEST(FormatsTest, VectorSizesAreExactAndWrittenWithoutExponents)
{
    TempDir dir;
    const struct { std::vector<std::string> args; std::string width; } cases[] = {
        {{"--size", "30mm"}, "width=\"30mm\" height=\"30mm\""},
        {{"--size", "12345mm"}, "width=\"12345mm\" height=\"12345mm\""},
        {{"--size", "1.5in"}, "width=\"38.1mm\""},
        {{"--size", "1.1mm"}, "width=\"1.1mm\""},
        {{"--dpi", "7", "--scale", "3"}, "width=\"315.6857mm\""}, // 29 x 3 pixels at 7 dpi
        {{"--scale", "3121"}, "width=\"90509\""},                 // pixels
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "s.svg", "x"});
        ASSERT_EQ(run(dir, args).exitCode, 0);
        const std::string svg = TestSupport::readText(dir.file("s.svg"));
        EXPECT_NE(svg.find(c.width), std::string::npos) << svg.substr(0, 300);
        // Sizes must be written in plain decimals, never in exponent form.
        EXPECT_EQ(svg.find("e+"), std::string::npos);
        EXPECT_NE(svg.find("shape-rendering=\"crispEdges\""), std::string::npos);
    }
    // PDF: the page as pdfinfo reads it, with nothing to complain of.
    ASSERT_EQ(run(dir, {"--size", "61.5mm", "--fg", "00000080", "-o", "s.pdf", "x"}).exitCode, 0);
    const std::string info =
        TestSupport::commandOutput("pdfinfo " + TestSupport::quoted(dir.file("s.pdf")) + " 2>&1");
    EXPECT_NE(info.find("Page size:       174.331 x 174.331 pts"), std::string::npos) << info;
    // "rror" matches both "Error" and "error" in pdfinfo's output.
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;
}

TEST(FormatsTest, EpsBoundingBoxesAreRoundedOutwardAndExactInHighResolution)
{
    TempDir dir;
    const struct { const char *size; const char *box; const char *exact; } cases[] = {
        {"174pt", "0 0 174 174", "0 0 174 174"},
        {"61.5mm", "0 0 175 175", "0 0 174.3307 174.3307"},
        {"100.2pt", "0 0 101 101", "0 0 100.2 100.2"},
        {"5080mm", "0 0 14400 14400", "0 0 14400 14400"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_EQ(run(dir, {"--size", c.size, "--verify", "-o", "b.eps", "x"}).exitCode, 0);
        const std::string eps = TestSupport::readText(dir.file("b.eps"));
        EXPECT_NE(eps.find(std::string("\n%%BoundingBox: ") + c.box + "\n"), std::string::npos);
        EXPECT_NE(eps.find(std::string("\n%%HiResBoundingBox: ") + c.exact + "\n"),
                  std::string::npos);
    }
    // Ghostscript crops to the exact box, not the whole points: 61.5 mm at
    // 720 dpi is 1743.3 pixels, not 1750.
    ASSERT_EQ(run(dir, {"--size", "61.5mm", "-o", "b.eps", "x"}).exitCode, 0);
    // -dEPSCrop crops the page to the bounding box, and -r720 renders at 720 pixels an inch.
    TestSupport::commandOutput("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pnggray -r720 "
                               "-sOutputFile=" + TestSupport::quoted(dir.file("b.png")) + " "
                               + TestSupport::quoted(dir.file("b.eps")));
    const TestSupport::GreyPng page = readGreyPng(dir.file("b.png"));
    // 61.5 / 25.4 × 720 = 1743.3 pixels. A crop to the rounded 175 pt would give 1750.
    EXPECT_NEAR(page.width, 1743.3, 1);
    EXPECT_EQ(TestSupport::readQr(rgbOf(page)), "x");
}

TEST(FormatsTest, EpsIsTheSameEveryRunUnlessSourceDateEpochGivesADate)
{
    TempDir dir;
    ASSERT_EQ(run(dir, {"-o", "one.eps", "label"}).exitCode, 0);
    // An empty SOURCE_DATE_EPOCH must give the same bytes as none at all.
    ASSERT_EQ(run(dir, {"-o", "two.eps", "label"}, {}, "SOURCE_DATE_EPOCH=").exitCode, 0);
    EXPECT_EQ(readFileBytes(dir.file("one.eps")), readFileBytes(dir.file("two.eps")));
    EXPECT_EQ(TestSupport::readText(dir.file("one.eps")).find("CreationDate"), std::string::npos);
    // A set epoch must add a CreationDate comment, written as a UTC ISO 8601 time.
    ASSERT_EQ(run(dir, {"-o", "dated.eps", "label"}, {}, "SOURCE_DATE_EPOCH=1700000000").exitCode,
              0);
    EXPECT_NE(TestSupport::readText(dir.file("dated.eps"))
                  .find("\n%%CreationDate: 2023-11-14T22:13:20Z\n"),
              std::string::npos);
    // The PDF has no date either.
    ASSERT_EQ(run(dir, {"-o", "one.pdf", "label"}).exitCode, 0);
    ASSERT_EQ(run(dir, {"-o", "two.pdf", "label"}).exitCode, 0);
    EXPECT_EQ(readFileBytes(dir.file("one.pdf")), readFileBytes(dir.file("two.pdf")));
}

TEST(FormatsTest, DrawnFormatsHaveLimitsOfTheirOwnNotTheRasters)
{
    TempDir dir;
    const struct { std::vector<std::string> args; int exitCode; std::string err; } cases[] = {
        // 29 modules at scale 3121: far past a raster, a few KB of SVG.
        {{"--scale", "3121", "-o", "huge.svg", "hi"}, 0, ""},
        {{"--scale", "3121", "-o", "o.png", "hi"}, 1,
         "The picture would be too large at this scale."},
        {{"--dpi", "100000", "--size", "100in", "-o", "o.png", "hi"}, 1,
         "The size is too large for a PNG picture at 100000 dpi: give a smaller size or a lower "
         "--dpi."},
        {{"--size", "5080mm", "-o", "o.pdf", "hi"}, 0, ""},
        {{"--size", "5081mm", "-o", "o.pdf", "hi"}, 1,
         "PDF pages can be at most 200 inches (14400 pt) a side; this one would be 200.04 inches."},
        {{"--size", "201in", "-o", "o.eps", "hi"}, 1,
         "EPS pages can be at most 200 inches (14400 pt) a side; this one would be 201 inches."},
        {{"--scale", "1000", "-o", "o.pdf", "hi"}, 1,
         "PDF pages can be at most 200 inches (14400 pt) a side; this one would be 302.08 inches."},
        {{"--size", "264583mm", "-o", "o.svg", "hi"}, 0, ""},
        // At the smallest, a version 40 symbol of 185 modules still reads.
        {{"--size", "3pt", "--verify", "-o", "o.pdf", std::string(1273, 'a')}, 0, ""},
        {{"--size", "3pt", "--verify", "-o", "o.eps", std::string(1273, 'a')}, 0, ""},
        {{"--size", "3pt", "--verify", "-o", "o.svg", std::string(1273, 'a')}, 0, ""},
        {{"--size", "1mm", "-o", "o.pdf", "hi"}, 1,
         "PDF pages must be at least 3 pt (about 1.06 mm) a side; this one would be 2.8346 pt."},
        {{"--size", "1mm", "-o", "o.svg", "hi"}, 1,
         "An SVG picture must be at least 3 pt (about 1.06 mm) a side; this one would be 1 mm."},
        {{"--size", "26500cm", "-o", "o.svg", "hi"}, 1,
         "An SVG picture can be at most 1000000 px (about 264 m) a side; this one would be 265 m."},
        {{"--scale", "40000", "-o", "o.svg", "hi"}, 1,
         "An SVG picture can be at most 1000000 px (about 264 m) a side; this one would be "
         "1160000 px."},
    };
    for (const auto &c : cases) {
        // The trace shows the first option's value, which is enough to tell the cases apart.
        SCOPED_TRACE(c.args[1]);
        const Outcome outcome = run(dir, c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
        // The exact message is checked only for failures.
        if (c.exitCode == 1) {
            EXPECT_EQ(outcome.err, "orvane-qr-make: " + c.err + "\n");
        }
    }
    // A side of 90509 pixels still takes under 10 KB, so the SVG's size does not grow with the
    // scale.
    EXPECT_LT(std::filesystem::file_size(dir.file("huge.svg")), 10000u);
}

TEST(FormatsTest, VerifyingPdfAndEpsWithoutTheirProgramsSaysWhatToInstall)
{
    TempDir dir;
    const struct { const char *name; const char *err; } cases[] = {
        {"m.pdf", "--verify of PDF needs pdftoppm, which is not installed: install poppler-utils."},
        {"m.eps", "--verify of EPS needs gs, which is not installed: install ghostscript."},
    };
    for (const auto &c : cases) {
        // An empty search path hides pdftoppm and gs, so verification cannot render the file.
        const Outcome outcome = run(dir, {"--verify", "-o", c.name, "x"}, {}, "PATH=/nonexistent");
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, std::string("orvane-qr-make: ") + c.err + "\n");
        // A failed verification leaves no file behind.
        EXPECT_FALSE(std::filesystem::exists(dir.file(c.name)));
    }
    // Without --verify nothing is needed.
    EXPECT_EQ(run(dir, {"-o", "m.pdf", "x"}, {}, "PATH=/nonexistent").exitCode, 0);
}
