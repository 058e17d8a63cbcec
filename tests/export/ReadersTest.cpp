// The readers --verify reads pictures back with: what they show of our own
// pictures, and how they fail on what is not.

#include "base/UserError.h"
#include "export/Png.h"
#include "export/PngReader.h"
#include "export/ProgramReader.h"
#include "export/ReadModule.h"
#include "export/Svg.h"
#include "export/SvgReader.h"
#include "export/Text.h"
#include "symbol/SymbolRaster.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

using namespace Export;

namespace {

Appearance look(const char *fg, const char *bg)
{
    // Both strings must be colours parseColour accepts, because its result is dereferenced
    // directly. No dpi or physical size is set.
    return {*parseColour(fg), *parseColour(bg), {}, {}};
}

// Every module of `image` (4 pixels a module) against the greys of its colour.
void expectModules(const GreyImage &image, const Symbol::SymbolRaster &raster,
                   const SeenGreys &greys)
{
    // Only the centre pixel of each 4-pixel module is compared. A tolerance of 1 grey level allows
    // for rounding in the composed colours.
    ASSERT_EQ(image.width, raster.modules() * 4);
    for (int y = 0; y < raster.modules(); ++y)
        for (int x = 0; x < raster.modules(); ++x)
            ASSERT_NEAR(image.at(4 * x + 2, 4 * y + 2),
                        raster.isDark(x, y) ? greys.dark : greys.light, 1)
                << x << "," << y;
}

} // namespace

TEST(ReadersTest, PngAndSvgShowTheColoursComposedOverTheBackgroundAndWhitePaper)
{
    // The fourth byte pair is alpha. The cases cover an opaque pair, a translucent foreground on
    // an opaque background, translucent on clear, and both translucent. seenGreys gives the dark
    // and light greys these should show.
    const struct { const char *fg; const char *bg; } colours[] = {
        {"000000", "FFFFFF"}, {"0000FF80", "FFFF00"}, {"00000080", "FFFFFF00"},
        {"203080", "80808080"}, {"FF000040", "00FF0040"},
    };
    for (const auto &c : colours) {
        // Each scale is read back at 4 pixels a module, so the readers must resample from 1, 2, 3
        // or 5 pixels a module.
        for (const int scale : {1, 2, 3, 5}) {
            SCOPED_TRACE(std::string(c.fg) + " on " + c.bg + " at " + std::to_string(scale));
            const Symbol::SymbolRaster raster("colours", scale, {Symbol::Level::M, false, 4});
            const Appearance appearance = look(c.fg, c.bg);
            const std::optional<GreyImage> png =
                readPng(pngOf(raster, appearance), raster.modules() * 4);
            ASSERT_TRUE(png);
            expectModules(*png, raster, seenGreys(appearance));
            const std::string svg = svgOf(raster, appearance, scale);
            const std::optional<GreyImage> drawn =
                readSvg({svg.begin(), svg.end()}, raster.modules() * 4);
            ASSERT_TRUE(drawn);
            expectModules(*drawn, raster, seenGreys(appearance));
        }
    }
    // A truncated signature yields an empty optional rather than an exception.
    EXPECT_FALSE(readPng({'P', 'N', 'G'}, 8));
    EXPECT_FALSE(readSvg({'<', 's', 'v', 'g'}, 8));
}

TEST(ReadersTest, TerminalTextReadsBackOnlyAsTheSquareTextOfWrites)
{
    for (const char *text : {"x", "even and odd widths: 25 or 29 modules"}) {
        for (const bool invert : {false, true}) {
            const Symbol::SymbolRaster raster(text, 1, {Symbol::Level::L, false, invert ? 2 : 1});
            // The invert flag tells greyOfText which modules carry ink. The expected greys are 0
            // for dark and 255 for light.
            const std::optional<GreyImage> grey = greyOfText(textOf(raster, invert), invert, 4);
            ASSERT_TRUE(grey) << text;
            expectModules(*grey, raster, {0, 255});
        }
    }
    const Symbol::SymbolRaster odd("x", 1, {Symbol::Level::L, false, 0}); // 21 modules
    const std::string good = textOf(odd, false);
    // The last line's first cell, a finder pattern's upper half, inked below.
    std::string inkedHalfRow = good;
    // good.size() - 2 skips the final newline, so rfind finds the newline before the last line,
    // and + 1 is that line's first byte. A half-block character is 3 bytes in UTF-8, so replacing
    // 3 bytes swaps the first cell for a full block. This inks the half row below the 21st module
    // row, which an odd symbol never has.
    inkedHalfRow.replace(good.rfind('\n', good.size() - 2) + 1, 3, "\u2588");
    // Refused: empty text, a lone newline, no final newline, an extra blank line, an extra copy of
    // the first line, a stray leading character, the inked half row, and a single line too short
    // for any symbol.
    const std::string bad[] = {"", "\n", good.substr(0, good.size() - 1), good + "\n",
                               good + good.substr(0, good.find('\n') + 1), "x" + good,
                               inkedHalfRow, "\u2580\u2580\u2580\n"};
    for (const std::string &text : bad) {
        EXPECT_FALSE(greyOfText(text, false, 4)) << text;
    }
}

namespace {

// A folder of stand-ins for pdftoppm and gs, put first on PATH while it lives.
class FakePrograms
{
public:
    // The old PATH, or an empty string when unset, is saved so the destructor can restore it. PATH
    // is set to the temporary folder alone, so only scripts written there are found.
    FakePrograms() : m_path(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        setenv("PATH", m_dir.path().c_str(), 1);
    }
    ~FakePrograms() { setenv("PATH", m_path.c_str(), 1); }

    // The script gets a shell line and owner read, write and execute rights so it can be run.
    // Writing the same name again replaces the earlier script.
    void write(const std::string &name, const std::string &script) const
    {
        std::ofstream(m_dir.file(name)) << "#!/bin/sh\n" << script << "\n";
        std::filesystem::permissions(m_dir.file(name), std::filesystem::perms::owner_all);
    }

private:
    TestSupport::TempDir m_dir;
    std::string m_path;
};

// Returns the UserError message, or an empty string when read throws nothing. Any other exception
// passes through.
std::string failure(const std::function<void()> &read)
{
    try {
        read();
    } catch (const Base::UserError &error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(ReadersTest, ProgramsAreFedTheFileAndTheirFailuresAreSaid)
{
    const FakePrograms fakes;
    // The NUL byte lets the first script check, through od, that the file reaches standard input
    // byte for byte. Otherwise the script exits with 9.
    const std::vector<std::uint8_t> file = {'%', 'P', 'D', 'F', '\0', '\n'};
    const auto pdf = [&file] { readPdf(file, 2); };
    const auto eps = [&file] { readEps(file, 2); };
    // No script has been written yet, so neither program is found on PATH.
    EXPECT_EQ(failure(pdf),
              "--verify of PDF needs pdftoppm, which is not installed: install poppler-utils.");
    EXPECT_EQ(failure(eps),
              "--verify of EPS needs gs, which is not installed: install ghostscript.");

    // Only the first line of standard error is quoted. A plain nonzero exit and death by signal
    // both give "no reason". A wrong size, too few pixel bytes and a colour P6 picture are all
    // refused against the 2 x 2 asked for. 100 MB of zeros is refused as too much.
    const struct { const char *script; std::string failure; } cases[] = {
        // The file arrives whole on standard input; a header with comments.
        {"[ \"$(/usr/bin/od -An -c)\" = \"$(printf '%%PDF\\0\\n' | /usr/bin/od -An -c)\" ] ||"
         " exit 9\n"
         "printf 'P5\\n# made here\\n2 2\\n# and here\\n255\\n\\001\\002\\003\\004'",
         ""},
        {"echo 'Syntax Error: bad things' >&2; echo more >&2; exit 3",
         "pdftoppm could not read the PDF picture: Syntax Error: bad things"},
        {"exit 1", "pdftoppm could not read the PDF picture: it gave no reason"},
        {"kill -9 $$", "pdftoppm could not read the PDF picture: it gave no reason"},
        {"printf 'P5 3 3 255\\n123456789'",
         "pdftoppm could not read the PDF picture: it gave no grey picture of 2 x 2 pixels"},
        {"printf 'P5 2 2 255\\n123'",
         "pdftoppm could not read the PDF picture: it gave no grey picture of 2 x 2 pixels"},
        {"printf 'P6 2 2 255\\n123456789abc'",
         "pdftoppm could not read the PDF picture: it gave no grey picture of 2 x 2 pixels"},
        {"/usr/bin/head -c 100000000 /dev/zero",
         "pdftoppm could not read the PDF picture: it gave more than a picture of the size asked "
         "for"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        fakes.write("pdftoppm", c.script);
        EXPECT_EQ(failure(pdf), c.failure);
    }
    // The good script is written again so that the pixels parsed after the commented header can be
    // checked.
    fakes.write("pdftoppm", cases[0].script);
    const GreyImage image = readPdf(file, 2);
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

// A program stopped for giving too much takes what it started with it: a
// reader left running would hold the machine long after the maker has gone.
TEST(ReadersTest, AStoppedProgramTakesWhatItStartedWithIt)
{
    const FakePrograms fakes;
    const TestSupport::TempDir dir;
    const std::string pidFile = dir.file("started");
    // The script starts a background sleep, records its process id, then replaces itself with head
    // flooding standard output. That makes readEps stop it for giving too much.
    fakes.write("gs", "/bin/sleep 300 & echo $! > " + pidFile
                          + "\nexec /usr/bin/head -c 100000000 /dev/zero");
    const std::vector<std::uint8_t> file = {'%', '!', 'P', 'S', '\n'};
    EXPECT_EQ(failure([&file] { readEps(file, 2); }),
              "gs could not read the EPS picture: it gave more than a picture of the size asked "
              "for");
    std::string pid;
    std::ifstream(pidFile) >> pid;
    ASSERT_FALSE(pid.empty());
    // Gone, or a zombie that only waits for whoever adopted it to reap it.
    std::string state;
    // Polls /proc for up to about 2 seconds (200 × 10 ms). The third field of stat is the process
    // state. A failed read leaves state empty, which means the process is gone, and "Z" means a
    // zombie; either ends the loop.
    for (int i = 0; i < 200; ++i) {
        std::ifstream stat("/proc/" + pid + "/stat");
        std::string field;
        state.clear();
        if (stat >> field >> field >> state && state != "Z")
            usleep(10000);
        else
            break;
    }
    EXPECT_TRUE(state.empty() || state == "Z") << "the program's child is still " << state;
}

namespace {

// The room a PNG logo is read into, and the sizes it was asked for.
struct LogoRoom
{
    std::vector<std::uint8_t> pixels;
    std::vector<std::pair<int, int>> asked;
    bool none = false; ///< no room to give

    // Used as the allocation callback: it records each size asked for, returns null when none is
    // set, and otherwise returns a zeroed RGBA buffer of width × height × 4 bytes, multiplied in
    // size_t.
    static std::uint8_t *take(void *context, int width, int height)
    {
        auto &room = *static_cast<LogoRoom *>(context);
        room.asked.emplace_back(width, height);
        if (room.none)
            return nullptr;
        room.pixels.assign(std::size_t(width) * std::size_t(height) * 4, 0);
        return room.pixels.data();
    }
};

int readLogo(const std::vector<std::uint8_t> &png, LogoRoom &room, std::string &why)
{
    // The reason is preset to "unchanged" so the test can tell whether the reader wrote one. The
    // results tested are 1 for read, 0 for refused with a reason, and -1 when no room was given.
    char reason[240] = "unchanged";
    const int read = orvane_qr_read_table()->pngLogoPixels(png.data(), png.size(), &room,
                                                           LogoRoom::take, reason, sizeof reason);
    why = reason;
    return read;
}

} // namespace

TEST(ReadersTest, APngLogoIsReadIntoTheCallersRoomOnlyOnceItsHeaderIsRead)
{
    std::vector<std::uint8_t> pixels(5 * 3 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 7 + 1);
    const std::vector<std::uint8_t> png = rgbaPng(5, 3, pixels.data());
    std::string why;

    LogoRoom room;
    EXPECT_EQ(readLogo(png, room, why), 1);
    EXPECT_EQ(room.asked, (std::vector<std::pair<int, int>>{{5, 3}}));
    EXPECT_EQ(room.pixels, pixels);

    // Cut inside the header: refused with libpng's reason, no room asked for.
    LogoRoom cut;
    // Twenty bytes are the 8-byte signature plus the first 12 bytes of IHDR, so the size is never
    // read and take is never called.
    EXPECT_EQ(readLogo({png.begin(), png.begin() + 20}, cut, why), 0);
    EXPECT_EQ(why, "the file is cut short");
    EXPECT_TRUE(cut.asked.empty());

    // Its pixels damaged: the room was given, the file still refused.
    std::vector<std::uint8_t> damaged = png;
    damaged[damaged.size() - 20] ^= 0xFF; // in the IDAT chunk, its CRC no longer right
    LogoRoom hurt;
    EXPECT_EQ(readLogo(damaged, hurt, why), 0);
    EXPECT_NE(why, "unchanged");
    EXPECT_FALSE(why.empty());

    // No room: out of memory, not a reason.
    LogoRoom none;
    none.none = true;
    // The room is asked for exactly once. When it comes back null the result is -1, not a refusal
    // with a reason.
    EXPECT_EQ(readLogo(png, none, why), -1);
    EXPECT_EQ(none.asked.size(), 1u);
}

TEST(ReadersTest, PgmHeadersAreReadAsNetpbmReadsThem)
{
    // greyOfPgm is asked for a 2 x 2 picture, and only a maximum of 255 is accepted.
    const std::string pixels = "\x01\x02\x03\x04";
    // Accepted: space, tab, CR and LF as separators; comments running from # to CR or LF; a
    // leading zero in the maximum; trailing bytes after the pixels. Refused: too few pixels, no
    // pixels, maximum 254, a width of 3, ASCII P2, a vertical tab, a negative height, an unended
    // comment and an empty input.
    const struct { std::string pgm; std::optional<std::string> pixels; } cases[] = {
        {"P5\n2 2\n255\n" + pixels, pixels},
        {"P5 2 2 255 " + pixels + "more", pixels},
        {"P5\n# made by hand\n2 2\n# still the header\n255\n" + pixels, pixels},
        {"P5\n# a comment ends at CR too\r2\t2\r\n255\r" + pixels, pixels},
        {"P5\n2 2\n0255\n" + pixels, pixels},
        // The one character after 255 ends the header; a comment there is that
        // character, through its line break.
        {"P5\n2 2\n255\r\n\x02\x03\x04", "\n\x02\x03\x04"},
        {"P5\n2 2\n255#note\n" + pixels, pixels},
        {"P5\n2 2\n255\n\x01\x02\x03", std::nullopt},
        {"P5\n2 2\n255", std::nullopt},
        {"P5\n2 2\n254\n" + pixels, std::nullopt},
        {"P5\n3 2\n255\n" + pixels + "xy", std::nullopt},
        {"P2\n2 2\n255\n" + pixels, std::nullopt},
        {"P5\v2 2 255\n" + pixels, std::nullopt},
        {"P5\n2 -2 255\n" + pixels, std::nullopt},
        {"P5\n# no end to this comment", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pgm);
        const std::optional<GreyImage> image = greyOfPgm(c.pgm, 2);
        ASSERT_EQ(image.has_value(), c.pixels.has_value());
        if (image) {
            EXPECT_EQ(std::string(image->pixels.begin(), image->pixels.end()), *c.pixels);
        }
    }
}
