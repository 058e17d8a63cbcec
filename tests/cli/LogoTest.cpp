// A logo over the middle of the symbol: every format that shows one, read
// back by zbarimg and ZXing; the sizes each level refuses; logo files made
// hostile on purpose.

#include "export/Logo.h"
#include "tests/cli/Maker.h"
#include "tests/cli/Readers.h"
#include "tests/common/QrReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>

using TestSupport::Outcome;
using TestSupport::run;
using TestSupport::TempDir;

namespace {

// Every test encodes this text. The pixel positions in the PNG test depend on its length.
const std::string Text = "https://www.orvane.example/logo?id=12345";

// An SVG logo: a blue disc with a black square, a gradient through a
// #fragment.
const std::string SvgLogo =
    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 10 10\" width=\"100\" "
    "height=\"100\"><defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#1050c0\"/>"
    "<stop offset=\"1\" stop-color=\"#2060d0\"/></linearGradient></defs>"
    "<circle cx=\"5\" cy=\"5\" r=\"4.5\" fill=\"url(#g)\"/>"
    "<rect x=\"3\" y=\"3\" width=\"4\" height=\"4\"/></svg>\n";

// A PNG through libpng: `width` x `height` RGBA pixels of `colour(x, y)`, at
// 8 or 16 bits, interlaced or not.
void writePng(const std::string &file, int width, int height,
              const std::function<std::array<int, 4>(int, int)> &colour, int depth = 8,
              bool interlaced = false)
{
    // A failed ASSERT on the open returns from this void function, and nothing is written.
    FILE *out = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(out);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, PNG_COLOR_TYPE_RGBA,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Bytes per channel: 1 at depth 8, 2 at depth 16.
    const int bytes = depth / 8;
    // Each row holds width × 4 channels × bytes: 64 pixels at 16 bits make 512 bytes.
    std::vector<std::vector<png_byte>> rows(std::size_t(height),
                                            std::vector<png_byte>(std::size_t(width * 4 * bytes)));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::array<int, 4> c = colour(x, y);
            // Every byte of a channel gets the same value. So at 16 bits, 200 becomes 200 × 257 =
            // 0xC8C8, the same shade scaled to 16 bits.
            for (std::size_t k = 0; k < 4; ++k)
                for (int b = 0; b < bytes; ++b)
                    rows[std::size_t(y)][(std::size_t(x) * 4 + k) * std::size_t(bytes) + std::size_t(b)] =
                        png_byte(c[k]);
        }
        // rows is never resized after this, so these row pointers stay valid until the write.
        pointers.push_back(rows[std::size_t(y)].data());
    }
    // Given whole rows, png_write_image handles the Adam7 passes itself when interlacing is set.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// A red disc on transparency.
std::array<int, 4> disc(int x, int y)
{
    // The centre is (32, 32) and 900 is 30², so the radius is 30. A corner such as (0, 0), at
    // squared distance 2048, stays transparent.
    const int dx = x - 32, dy = y - 32;
    return dx * dx + dy * dy < 900 ? std::array{200, 30, 30, 255} : std::array{0, 0, 0, 0};
}

void writeText(const std::string &file, const std::string &text)
{
    TestSupport::writeFileBytes(file, {text.begin(), text.end()});
}

// The logos, written into `dir`.
void writeLogos(const TempDir &dir)
{
    // Both logos the tests name: a 64 × 64 PNG disc, and the SVG mark.
    writePng(dir.file("disc.png"), 64, 64, disc);
    writeText(dir.file("mark.svg"), SvgLogo);
}

// The pixel at (x, y) of a PNG file, as 8-bit RGB.
std::array<int, 3> pixelAt(const std::string &file, int x, int y)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Either failure returns {-1, -1, -1}, which matches no real colour, so the caller's
    // comparison fails.
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return {-1, -1, -1};
    image.format = PNG_FORMAT_RGB;
    // Called after the format is set, this gives width × height × 3 bytes.
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {-1, -1, -1};
    // A row stride of 0 means packed rows, so pixel (x, y) starts at (y × width + x) × 3. In a
    // 360-pixel-wide picture, (180, 180) starts at byte 194,940.
    const std::size_t at = (std::size_t(y) * image.width + std::size_t(x)) * 3;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(LogoTest, EveryFormatShowsTheLogoAndReadsBackInZbarimgAndZxing)
{
    TempDir dir;
    writeLogos(dir);
    struct Case
    {
        std::vector<std::string> arguments;
        const char *output;
        const char *embeds; ///< what the file holds of the logo
    };
    // Each output name gives the level and logo size the case expects. An empty embeds string is
    // found in any text, so the PNG outputs pass that check trivially.
    const Case cases[] = {
        {{"--logo", "disc.png"}, "h20.png", ""},
        {{"--logo", "mark.svg", "--logo-size", "30"}, "h30.svg", "data:image/svg+xml;base64,"},
        {{"--logo", "disc.png", "--level", "Q", "--logo-size", "25"}, "q25.pdf", "/SMask 7 0 R"},
        {{"--logo", "mark.svg", "--level", "M", "--logo-size", "15"}, "m15.eps",
         "/ASCIIHexDecode filter >> image"},
        {{"--logo", "disc.png", "--logo-size", "35"}, "h35.svg", "data:image/png;base64,"},
        {{"--logo", "mark.svg", "--level", "Q"}, "q20.pdf", "/Subtype /Image"},
        {{"--logo", "disc.png", "--logo-size", "30", "--bg", "FFF0C0"}, "h30.eps", "image"},
        {{"--logo", "mark.svg", "--level", "M", "--fg", "203060", "--bg", "F0F0FF", "--scale",
          "3"},
         "m20.png", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output);
        std::vector<std::string> arguments = c.arguments;
        // The output and the text go after each case's own options.
        arguments.insert(arguments.end(), {"-o", c.output, "--", Text});
        const Outcome outcome = run(dir, arguments);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        const std::string file = dir.file(c.output);
        // Every format is first rasterised to a PNG, which both zbarimg and ZXing then read.
        const std::string png = TestSupport::rasterised(file);
        EXPECT_EQ(TestSupport::zbarRead(png), Text);
        EXPECT_EQ(TestSupport::readQr(rgbOf(TestSupport::readGreyPng(png))), Text);
        EXPECT_TRUE(contains(TestSupport::readText(file), c.embeds));
    }
    // The SVG logo goes in whole, as vectors.
    const std::vector<unsigned char> svg(SvgLogo.begin(), SvgLogo.end());
    // The base64 of the SVG's exact bytes must appear in the SVG output.
    EXPECT_TRUE(contains(TestSupport::readText(dir.file("h30.svg")),
                         Export::base64(svg.data(), svg.size())));
}

TEST(LogoTest, APngPictureHasTheLogosPixelsOnAQuietPad)
{
    TempDir dir;
    writeLogos(dir);
    // 40 characters at H: version 5, 37 modules; 20 % is a pad of 7 modules
    // from module 15 of the symbol, 19 with the quiet zone: pixels 152 to
    // 207, the logo's room 156 to 203.
    const Outcome outcome =
        run(dir, {"--logo", "disc.png", "--bg", "F0F0FF", "-o", "a.png", "--", Text});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::string file = dir.file("a.png");
    // (180, 180) lies in the logo's room, 156 to 203. That room is 48 pixels for 64 source pixels,
    // and its middle falls in the red disc.
    EXPECT_EQ(pixelAt(file, 180, 180), (std::array{200, 30, 30}));
    // The pad's edge, half a module wide, and the logo's transparent corners
    // show the background.
    for (const auto &[x, y] : {std::pair{152, 152}, std::pair{207, 152}, std::pair{155, 207},
                               std::pair{157, 157}, std::pair{202, 202}}) {
        // These points are the pad's corners (152 and 207), its edge before the logo (155 is short
        // of 156), and the logo's corners (157 and 202, where the disc is transparent). All must
        // show the background F0F0FF, which is 240, 240, 255.
        EXPECT_EQ(pixelAt(file, x, y), (std::array{240, 240, 255})) << x << ", " << y;
    }
    // Just outside the pad, the symbol's own modules.
    int dark = 0;
    // Column 148 is half a module left of the pad at 152. Seven samples 8 pixels apart fall on
    // module rows from 156 on, and at least one of them must be dark.
    for (int i = 0; i < 7; ++i)
        dark += pixelAt(file, 148, 156 + 8 * i)[0] == 0;
    EXPECT_GT(dark, 0);
}

TEST(LogoTest, ALogoThatDoesNotReadIsNotWrittenAndTheLargestSizeThatReadsIsNamed)
{
    TempDir dir;
    writeLogos(dir);
    // The refusal is checked for both a raster output and a vector output.
    for (const char *name : {"big.png", "big.pdf"}) {
        SCOPED_TRACE(name);
        const Outcome refused =
            run(dir, {"--logo", "mark.svg", "--logo-size", "54", "-o", name, "--", Text});
        EXPECT_EQ(refused.exitCode, 1);
        // A refused picture leaves no file behind, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists(dir.file(name)));
        std::smatch found;
        // Group 1 captures the size suggested for the retry. The pattern pins the whole of
        // standard error to one line.
        ASSERT_TRUE(std::regex_search(
            refused.err, found,
            std::regex("^orvane-qr-make: verification failed: .* with the logo at 54 % of the "
                       "side; at --logo-size ([0-9]+) it reads back\n$")))
            << refused.err;
        // And it does.
        const Outcome smaller =
            run(dir, {"--logo", "mark.svg", "--logo-size", found[1], "-o", name, "--", Text});
        // The suggested size must really succeed and read back.
        ASSERT_EQ(smaller.exitCode, 0) << smaller.err;
        EXPECT_EQ(TestSupport::zbarRead(TestSupport::rasterised(dir.file(name))), Text);
    }
    // Below level H, a higher level is offered too.
    const Outcome q = run(dir, {"--logo", "mark.svg", "--level", "Q", "--logo-size", "50", "-o",
                                "q.png", "--", Text});
    // 50 is the largest size Q accepts, so this run also fails only when read back. The message
    // then offers a higher level as well.
    EXPECT_EQ(q.exitCode, 1);
    EXPECT_TRUE(q.err.ends_with(", or raise --level\n")) << q.err;
}

TEST(LogoTest, SizesTheLevelCannotCarryAndFormatsWithoutALogoAreRefused)
{
    TempDir dir;
    writeLogos(dir);
    // The logo's share of the symbol is the square of its share of the side. 55 % hides 30.25 %,
    // over H's 30 %, while 54 % hides 29.16 %. Likewise 51² = 26.01 % against Q's 25 %, and 39² =
    // 15.21 % against M's 15 %. Refused options exit with 2; limits found only once the symbol's
    // size is known exit with 1.
    const struct
    {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    } cases[] = {
        {{"--level", "L"}, 2,
         "--logo needs error correction to spare, and level L has none: use --level M, Q or H"},
        {{"--logo-size", "55"}, 2,
         "--logo-size 55 hides about 30 % of the symbol, and level H restores about 30 %: give "
         "at most --logo-size 54"},
        {{"--level", "q", "--logo-size", "51"}, 2,
         "--logo-size 51 hides about 26 % of the symbol, and level Q restores about 25 %: give "
         "at most --logo-size 50, or a higher --level"},
        {{"--level", "M", "--logo-size", "39"}, 2,
         "--logo-size 39 hides about 15 % of the symbol, and level M restores about 15 %: give "
         "at most --logo-size 38, or a higher --level"},
        {{"--logo-size", "0"}, 2, "--logo-size needs a whole number from 1 to 100, not '0'"},
        {{"-o", "a.txt"}, 2, "--logo does nothing for utf8: png, svg, pdf and eps show a logo"},
        {{"-o", "a.jpg"}, 2, "--logo does nothing for jpg: png, svg, pdf and eps show a logo"},
        {{"--micro", "--level", "M"}, 2,
         "--logo is not for --micro: a Micro QR symbol has no room for one"},
        {{"--split", "2", "-o", "{n}.png"}, 2, "--logo is for one symbol, not --split"},
        {{"--symbol", "-o", "a.bmp"}, 2,
         "--logo does nothing for bmp: png, svg, pdf and eps show a logo"},
        // Version 1, 21 modules: 9 from each edge are finder, timing and
        // format patterns, and a pad of 5 reaches them.
        {{"--logo-size", "24", "--", "hi"}, 1,
         "a logo of 24 % would cover the finder, timing or format patterns of this symbol of 21 "
         "modules: at most --logo-size 23, or a longer text"},
        {{"--logo-size", "1", "--", "hi"}, 1,
         "a logo of 1 % of this symbol's 21 modules is less than one module: give a larger "
         "--logo-size"},
    };
    // Each case starts from a logo and a PNG output. A case's own -o comes later, and the messages
    // expect that later -o.
    for (const auto &c : cases) {
        std::vector<std::string> arguments = {"--logo", "mark.svg", "-o", "a.png"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // Cases that end in "hi" already carry their own "--" and text. The others get the long
        // text.
        if (arguments.back() != "hi")
            arguments.insert(arguments.end(), {"--", Text});
        const Outcome outcome = run(dir, arguments);
        SCOPED_TRACE(outcome.err);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        // The message must open standard error, after the program name.
        EXPECT_EQ(outcome.err.rfind("orvane-qr-make: " + c.message + "\n", 0), 0u);
        // No a.png is left behind, whatever the exit code.
        EXPECT_FALSE(std::filesystem::exists(dir.file("a.png")));
    }
    // --logo-size without --logo is a usage error of its own.
    const Outcome alone = run(dir, {"--logo-size", "10", "-o", "a.png", "x"});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_TRUE(contains(alone.err, "--logo-size is for --logo")) << alone.err;
}

TEST(LogoTest, HostileLogoFilesAreRefusedWithTheirReason)
{
    TempDir dir;
    writeLogos(dir);
    // PNG files of any header, their pixels never read.
    const auto header = [](std::uint32_t width, std::uint32_t height) {
        // Only the signature and the dimensions matter to these cases. The bytes after them are
        // not a valid image, so the reason must come from the header alone.
        std::string png = "\x89PNG\r\n\x1a\n";
        png += std::string("\0\0\0\x0d", 4) + "IHDR";
        // Width, then height, most significant byte first: 4097 becomes 0, 0, 16, 1.
        for (const std::uint32_t v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                png += char((v >> shift) & 0xFF);
        png += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0') + "rest";
        return png;
    };
    // The real disc logo's bytes, halved below for the cut-short case.
    const std::string disc = TestSupport::readText(dir.file("disc.png"));
    // A root element declaring both namespaces, so the cases can use both href and xlink:href.
    const std::string svgHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 9 9\">";
    // Reasons are compared as prefixes, so those ending in "(" or ": " fix only the start of the
    // detail. Where a case quotes the SVG, it quotes the text at the reference; in the spelt case
    // the quote already reads url(, not the &#117; form written in the file.
    const struct
    {
        const char *name;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"empty.png", "", "the file is empty"},
        {"notes.png", "shopping list\n", "it is neither a PNG nor an SVG picture"},
        {"cut.png", disc.substr(0, disc.size() / 2),
         "the PNG file is damaged or cut short (the file is cut short)"},
        {"zero.png", header(0, 0), "the PNG picture is 0 x 0 pixels"},
        {"vast.png", header(50000, 50000),
         "the PNG picture is 50000 x 50000 pixels, and a logo may have at most 4096 x 4096"},
        {"tall.png", header(1, 4097),
         "the PNG picture is 1 x 4097 pixels, and a logo may have at most 4096 x 4096"},
        {"link.svg", svgHead + "<image xlink:href=\"disc.png\" width=\"9\" height=\"9\"/></svg>",
         "the SVG refers to something outside itself (\"href=\"disc.png\" width=\"9\" "
         "height=\"9\"/></...\"): a logo may use only its own #fragments and data: URIs"},
        {"web.svg", svgHead + "<use href = 'http://example.com/a.svg#x'/></svg>",
         "the SVG refers to something outside itself (\"href = 'http://example.com/a.svg#x'/>"},
        {"paint.svg", svgHead + "<rect fill=\"url( file:///etc/x#g)\" width=\"9\" height=\"9\"/></svg>",
         "the SVG refers to something outside itself (\"url( file:///etc/x#g)"},
        {"style.svg", svgHead + "<style>@import 'a.css';</style></svg>",
         "the SVG refers to something outside itself (\"@import 'a.css';"},
        {"entity.svg",
         "<!DOCTYPE svg [<!ENTITY e SYSTEM \"/etc/passwd\">]>" + svgHead + "<text>&e;</text></svg>",
         "the SVG refers to something outside itself (\"<!ENTITY e SYSTEM"},
        {"spelt.svg", svgHead + "<rect fill=\"&#117;rl(http://example.com/a#g)\"/></svg>",
         "the SVG refers to something outside itself (\"url(http://example.com/a#g)"},
        {"escaped.svg", svgHead + "<rect style=\"fill:\\75 rl(a.svg#g)\"/></svg>",
         "the SVG holds a backslash, which CSS takes as an escape: a logo may not use them"},
        {"cut.svg", svgHead + "<rect width=\"9\"", "the SVG cannot be read: "},
        {"nothing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>",
         "the SVG cannot be read: it is 0 x 0"},
    };
    // A billion rectangles in a few kilobytes, each <use> ten of the one
    // before; librsvg gives up on it.
    std::string bomb = svgHead + "<rect id=\"u0\" width=\"1\" height=\"1\"/>";
    // Each pass adds group u<i>, made of ten references to u<i−1>. The file grows by about ten
    // elements per level, while the number of rectangles drawn multiplies by ten.
    for (int i = 1; i <= 9; ++i) {
        bomb += "<g id=\"u" + std::to_string(i) + "\">";
        for (int k = 0; k < 10; ++k)
            bomb += "<use xlink:href=\"#u" + std::to_string(i - 1) + "\"/>";
        bomb += "</g>";
    }
    writeText(dir.file("bomb.svg"), bomb + "</svg>");
    // The bomb is checked on its own, because its message ends with librsvg's reason and is
    // matched only as a substring.
    const Outcome bombed = run(dir, {"--logo", "bomb.svg", "-o", "a.svg", "--", Text});
    EXPECT_EQ(bombed.exitCode, 1);
    EXPECT_TRUE(contains(bombed.err, "cannot use the logo bomb.svg: the SVG cannot be drawn: "))
        << bombed.err;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeText(dir.file(c.name), c.bytes);
        const Outcome outcome = run(dir, {"--logo", c.name, "-o", "a.svg", "--", Text});
        EXPECT_EQ(outcome.exitCode, 1);
        // Standard error must start with the program name, the logo's name and the case's reason.
        EXPECT_EQ(outcome.err.rfind("orvane-qr-make: cannot use the logo " + std::string(c.name)
                                        + ": " + c.reason,
                                    0),
                  0u)
            << outcome.err;
        // The whole of standard error is one line.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
        EXPECT_FALSE(std::filesystem::exists(dir.file("a.svg")));
    }
    // A missing file gives the system's error text. "." is a folder and is refused as not a
    // regular file.
    for (const char *name : {"missing.png", "."}) {
        const Outcome outcome = run(dir, {"--logo", name, "-o", "a.svg", "--", Text});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(contains(outcome.err, name == std::string(".") ? "it is not a regular file"
                                                                  : "No such file or directory"))
            << outcome.err;
    }
}

TEST(LogoTest, SixteenBitAndInterlacedPngLogosAreTakenAsTheyShow)
{
    TempDir dir;
    // A 16-bit logo and an Adam7-interlaced logo, both of the same red disc.
    writePng(dir.file("deep.png"), 64, 64, disc, 16);
    writePng(dir.file("laced.png"), 64, 64, disc, 8, true);
    for (const char *logo : {"deep.png", "laced.png"}) {
        SCOPED_TRACE(logo);
        const Outcome outcome = run(dir, {"--logo", logo, "-o", "a.png", "--", Text});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        // The middle pixel shows the same red as the 8-bit disc.
        EXPECT_EQ(pixelAt(dir.file("a.png"), 180, 180), (std::array{200, 30, 30}));
        EXPECT_EQ(TestSupport::zbarRead(dir.file("a.png")), Text);
    }
}

TEST(LogoTest, AnSvgLogoIsDrawnWithoutLoadingAnythingItNames)
{
    // Past the maker's own check, librsvg is given no base file: an image
    // named by its absolute path stays out.
    TempDir dir;
    // An all-red picture that must not appear in the drawing.
    writePng(dir.file("red.png"), 8, 8, [](int, int) { return std::array{255, 0, 0, 255}; });
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\">"
                            "<image href=\"file://" + dir.file("red.png")
                            + "\" width=\"8\" height=\"8\"/><rect width=\"1\" height=\"1\"/></svg>";
    // Drawn at its own size of 8 × 8, so one SVG unit is one pixel.
    const std::optional<Export::Rgba> drawn = Export::renderSvg(svg, 8, 8);
    ASSERT_TRUE(drawn);
    // Byte 3 is the alpha of pixel (0, 0), inside the 1 × 1 rectangle.
    EXPECT_EQ(drawn->pixels[3], 255); // the square
    // Pixel (4, 4) is index 4 × 8 + 4 = 36; at 4 bytes per pixel it starts at byte 144. Its alpha,
    // at byte 147, must be 0.
    const std::size_t middle = (4 * 8 + 4) * 4;
    EXPECT_EQ(drawn->pixels[middle + 3], 0); // no picture under it
}

TEST(LogoTest, ABatchDrawsTheLogoOnEveryPictureAndRefusesTheLinesItCannotRead)
{
    TempDir dir;
    writeLogos(dir);
    // The second line is too short for a logo of 40 %: its symbol of 21
    // modules has no room beside the finder patterns.
    const Outcome outcome =
        run(dir, {"--batch", "--logo", "mark.svg", "--logo-size", "40", "-o", "{n}.svg"},
            Text + "\nhi\n" + Text + "/more\n");
    // One refused line makes the whole run exit with 1, yet the other lines are still drawn.
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(contains(outcome.err, "line 2: a logo of 40 % would cover")) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("2.svg")));
    for (const auto &[name, text] : {std::pair{"1.svg", Text}, std::pair{"3.svg", Text + "/more"}})
        EXPECT_EQ(TestSupport::zbarRead(TestSupport::rasterised(dir.file(name))), text);
}
