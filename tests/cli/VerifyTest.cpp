// --verify against a writer broken on purpose: the picture is drawn from the
// symbol with one module flipped, which a reader's error correction would
// still read, and verification must fail in every format.

#include "base/UserError.h"
#include "cli/Options.h"
#include "cli/Picture.h"
#include "cli/QrDecode.h"
#include "cli/ReadBack.h"
#include "export/Png.h"
#include "export/PngReader.h"
#include "symbol/SymbolRaster.h"

#include <gtest/gtest.h>

namespace {

// Turns one verification into text: the message of a Base::UserError, or an empty string when
// verifyPicture returns without throwing, so a passing picture compares equal to "". Any other
// exception is not caught here and fails the test.
std::string failure(const Cli::Options &options, const Symbol::SymbolRaster &raster,
                    const std::vector<std::uint8_t> &picture, const std::string &text)
{
    try {
        Cli::verifyPicture(options, raster, picture, text);
    } catch (const Base::UserError &error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(VerifyTest, AWriterThatDrawsOneModuleWrongFailsInEveryFormat)
{
    const std::string text = "https://www.orvane.example/broken";
    // Each entry is the arguments placed before "--verify -- text". The output name's extension
    // picks the format, and the other entries add --symbol, --invert, or foreground and background
    // colours, one background written with eight digits.
    const std::vector<std::string> formats[] = {
        {"-o", "a.png"}, {"-o", "a.svg"}, {"-o", "a.pdf"}, {"-o", "a.eps"},
        {"-o", "a.txt"}, {"-o", "a.bmp"}, {"-o", "a.jpg"}, {"--symbol", "-o", "a.bmp"},
        {"--invert", "-o", "a.txt"},
        {"--fg", "203080", "--bg", "FFFF00", "-o", "a.ansi"}, {"-o", "a.ansi"},
        {"--fg", "203080", "--bg", "FFFFFF00", "-o", "a.pdf"},
    };
    for (const std::vector<std::string> &format : formats) {
        std::vector<std::string> arguments = format;
        arguments.insert(arguments.end(), {"--verify", "--", text});
        const Cli::Options options = Cli::parseArguments(arguments);
        // Every failure from this iteration is labelled with the output name.
        SCOPED_TRACE(options.output);
        const Symbol::SymbolRaster raster = Cli::rasterFor(options, text);
        ASSERT_EQ(raster.status(), Symbol::SymbolStatus::Ok);
        // The intact picture must verify first, so a later failure can come only from the flipped
        // module.
        EXPECT_EQ(failure(options, raster, Cli::pictureBytes(options, raster), text), "");

        // The flipped module is in column centre, row centre + 1. For example, if modules() is 29,
        // centre is 14, giving column 14, row 15, the same order the expected message names them
        // in.
        const int centre = raster.modules() / 2;
        const Symbol::SymbolRaster broken = raster.withModuleFlipped(centre, centre + 1);
        const std::vector<std::uint8_t> picture = Cli::pictureBytes(options, broken);
        // The message names the module and the colour it has in the intact raster, which is the
        // colour the picture should have shown.
        const std::string expected = std::string("verification failed: the module in column ")
                                     + std::to_string(centre) + ", row "
                                     + std::to_string(centre + 1) + " should be "
                                     + (raster.isDark(centre, centre + 1) ? "dark" : "light");
        // rfind(expected, 0) == 0 is a prefix test, so any text after the expected part is not
        // checked. The full message is printed when the test fails.
        EXPECT_EQ(failure(options, raster, picture, text).rfind(expected, 0), 0u)
            << failure(options, raster, picture, text);
        // Only PNG pictures are also decoded with ZXing, with raster.modules() * 4 passed to
        // readPng. Decoding must still give the text, which shows that the flipped module is
        // caught by verification, not by reading.
        if (options.format == &Export::PngFormat) {
            // ZXing alone would have taken the broken picture for the text.
            const auto image = Export::readPng(picture, raster.modules() * 4);
            ASSERT_TRUE(image);
            const auto decoded = Cli::decodeQr(*image);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->bytes, text);
        }
    }
}

// Covers three cases: a picture with a wider margin, raster pictures at another scale, and bytes
// that are no picture at all.
TEST(VerifyTest, APictureOfAnotherSizeOrNotAPictureFails)
{
    const std::string text = "size";
    const Cli::Options options = Cli::parseArguments({"--verify", "-o", "a.txt", text});
    const Symbol::SymbolRaster raster = Cli::rasterFor(options, text);
    // The picture is drawn with --margin 5 but checked against the default options, and the
    // expected message gives the two widths: 31 and 29 modules.
    const Cli::Options bigger = Cli::parseArguments({"--margin", "5", "-o", "a.txt", text});
    const std::vector<std::uint8_t> wider =
        Cli::pictureBytes(bigger, Cli::rasterFor(bigger, text));
    EXPECT_EQ(failure(options, raster, wider, text),
              "verification failed: the picture is 31 modules wide, not 29");
    // A raster picture at another scale has the modules, not the pixels.
    for (const char *name : {"a.png", "a.bmp", "a.jpg"}) {
        // The picture is drawn at scale 5 but checked against a raster set up at scale 4, so its
        // side in pixels is side / 4 * 5. For example, a side of 116 gives 29 * 5 = 145.
        const Cli::Options four = Cli::parseArguments({"--scale", "4", "-o", name, text});
        const Cli::Options five = Cli::parseArguments({"--scale", "5", "-o", name, text});
        const Symbol::SymbolRaster atFour = Cli::rasterFor(four, text);
        const int side = atFour.side();
        EXPECT_EQ(failure(four, atFour, Cli::pictureBytes(five, Cli::rasterFor(five, text)), text),
                  "verification failed: the picture is " + std::to_string(side / 4 * 5) + " x "
                      + std::to_string(side / 4 * 5) + " pixels, not " + std::to_string(side)
                      + " x " + std::to_string(side))
            << name;
    }
    // The two bytes "no" are a picture in none of these formats. Only the phrase "could not read
    // the picture" has to appear somewhere in the message.
    for (const char *name : {"a.png", "a.svg", "a.txt", "a.bmp"}) {
        const Cli::Options other = Cli::parseArguments({"--verify", "-o", name, text});
        EXPECT_NE(failure(other, Cli::rasterFor(other, text), {'n', 'o'}, text)
                      .find("could not read the picture"),
                  std::string::npos)
            << name;
    }
}
