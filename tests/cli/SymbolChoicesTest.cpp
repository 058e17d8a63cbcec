// The maker's choices of symbol: its version, Micro QR, structured append,
// a file's bytes as the data, and the colour terminal picture. Each picture
// is read by ZXing on its own, not through the maker's read-back.

#include "cli/Sequence.h"
#include "tests/cli/Maker.h"
#include "tests/cli/Readers.h"
#include "tests/common/TempDir.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using TestSupport::Outcome;
using TestSupport::run;
using TestSupport::TempDir;

namespace {

// A symbol as ZXing reads it from a PNG file.
struct Read
{
    std::string bytes;
    std::string format; ///< "QRCode" or "MicroQRCode"
    int sequenceSize = -1;
    int sequenceIndex = -1;
    std::string sequenceId; ///< the parity, for a QR Code sequence
};

std::optional<Read> zxingRead(const std::string &file)
{
    const TestSupport::GreyPng png = TestSupport::readGreyPng(file);
    if (png.width == 0)
        return std::nullopt;
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::MicroQRCode);
    const ZXing::Result result = ZXing::ReadBarcode(
        {png.pixels.data(), png.width, png.height, ZXing::ImageFormat::Lum}, hints);
    if (!result.isValid())
        return std::nullopt;
    return Read{std::string(result.bytes().begin(), result.bytes().end()),
                ZXing::ToString(result.format()), result.sequenceSize(), result.sequenceIndex(),
                result.sequenceId()};
}

// Modules a side of the symbol in a utf8 picture without a quiet zone: the
// characters of its first line.
int modulesOf(const std::string &text)
{
    int characters = 0;
    for (std::size_t i = 0; i < text.size() && text[i] != '\n'; ++i)
        characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    return characters;
}

} // namespace

// The byte capacities of the standard's table (8-bit data, and digits and
// alphanumerics where noted): a text exactly that long fills the version; one
// character more needs the next.
TEST(SymbolChoicesTest, SymVersionIsTheSmallestAndStrictVersionExactlyThatOne)
{
    struct Case
    {
        int version;
        const char *level;
        char fill; ///< 'a' 8-bit data, '7' digits, 'A' alphanumerics
        int held;
    };
    const Case cases[] = {
        {1, "L", 'a', 17},   {1, "H", 'a', 7},    {1, "L", '7', 41},   {1, "H", 'A', 10},
        {2, "M", 'a', 26},   {9, "Q", 'a', 130},  {10, "M", 'a', 213}, {10, "H", '7', 288},
        {27, "L", 'a', 1465}, {40, "L", 'a', 2953}, {40, "H", 'a', 1273},
    };
    TempDir dir;
    for (const Case &c : cases) {
        const std::string version = std::to_string(c.version);
        SCOPED_TRACE(version + "-" + c.level + " " + c.fill);
        const std::vector<std::string> common = {"--symversion", version, "--level", c.level,
                                                 "--margin", "0", "--verify", "-o", "a.txt"};
        const std::string full(std::size_t(c.held), c.fill), over = full + c.fill;
        for (const bool strict : {false, true}) {
            std::vector<std::string> args = common;
            if (strict)
                args.push_back("--strict-version");
            args.insert(args.end(), {"--", full});
            Outcome outcome = run(dir, args);
            ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
            EXPECT_EQ(modulesOf(TestSupport::readText(dir.file("a.txt"))), 17 + 4 * c.version);

            args.back() = over;
            outcome = run(dir, args);
            if (!strict && c.version < 40) {
                ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
                EXPECT_EQ(modulesOf(TestSupport::readText(dir.file("a.txt"))),
                          21 + 4 * c.version);
            } else {
                EXPECT_EQ(outcome.exitCode, 1);
                if (c.version < 40 && c.fill == 'a') {
                    // The message names the bytes the version holds at the level.
                    EXPECT_EQ(outcome.err.rfind("orvane-qr-make: the text does not fit a version "
                                                    + version + " symbol at level " + c.level
                                                    + ", which holds at most ",
                                                0),
                              0u)
                        << outcome.err;
                    EXPECT_NE(outcome.err.find(" or " + std::to_string(c.held)
                                               + " bytes; it needs version "
                                               + std::to_string(c.version + 1)
                                               + " (--strict-version)\n"),
                              std::string::npos)
                        << outcome.err;
                }
            }
        }
    }
    // A text no version holds names the one asked for all the same.
    for (const char *version : {"10", "40"}) {
        const Outcome none = run(dir, {"--symversion", version, "--strict-version", "-o",
                                       "a.png", std::string(1274, 'a')});
        EXPECT_EQ(none.exitCode, 1);
        EXPECT_EQ(none.err.rfind("orvane-qr-make: the text does not fit a version "
                                     + std::string(version) + " symbol at level H, which holds "
                                     "at most ", 0), 0u) << none.err;
        EXPECT_TRUE(none.err.ends_with(
            " bytes; no version holds it at level H (--strict-version)\n")) << none.err;
    }
    const Outcome micro = run(dir, {"--micro", "--symversion", "2", "--strict-version", "-o",
                                    "a.png", std::string(36, '7')});
    EXPECT_EQ(micro.err, "orvane-qr-make: the text does not fit a Micro QR M2 symbol at level "
                         "L, which holds at most 10 digits or 6 alphanumeric characters; no "
                         "Micro QR symbol holds it at level L (--strict-version)\n");
    // A version below the text's own smallest changes nothing; out of range
    // and a strict version without one are usage errors.
    const Outcome small = run(dir, {"--symversion", "1", "-o", "a.txt", "--margin", "0",
                                    std::string(100, 'a')});
    EXPECT_EQ(small.exitCode, 0);
    EXPECT_EQ(modulesOf(TestSupport::readText(dir.file("a.txt"))), 17 + 4 * 10); // 100 bytes: 10-H
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{"--symversion", "0"},
                                               {"--symversion", "41"},
                                               {"--symversion", "x"},
                                               {"--strict-version"}}) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"-o", "a.png", "x"});
        EXPECT_EQ(run(dir, all).exitCode, 2) << args[0];
    }
}

// --input FILE without --batch: the file's bytes, whatever they are, from
// wherever a script may have them; too much is refused after one byte more.
TEST(SymbolChoicesTest, InputFileGivesTheBytesOfOnePicture)
{
    TempDir dir;
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary += char(i); // every byte, NUL and invalid UTF-8 included
    TestSupport::writeFileBytes(dir.file("binary.bin"), {binary.begin(), binary.end()});
    const std::string text = "Hello,\tworld\r\n";
    TestSupport::writeFileBytes(dir.file("text.txt"), {text.begin(), text.end()});
    const std::string make = "\"$MAKER\" --verify --level L -o a.png --input ";
    const struct
    {
        const char *name;
        std::string script;
        std::string data;
    } sources[] = {
        {"a binary file", make + "binary.bin", binary},
        {"a text file, its line break kept", make + "text.txt", text},
        {"a named FIFO", "mkfifo in; cat binary.bin > in & " + make + "in; wait", binary},
        {"/dev/stdin fed by a pipe", "cat text.txt | " + make + "/dev/stdin", text},
        {"process substitution", make + "<(cat binary.bin)", binary},
        {"exactly the most a symbol holds", "head -c 2953 /dev/zero > full; " + make + "full",
         std::string(2953, '\0')},
    };
    for (const auto &source : sources) {
        SCOPED_TRACE(source.name);
        std::filesystem::remove(dir.file("a.png"));
        std::filesystem::remove(dir.file("in"));
        const Outcome outcome = TestSupport::runScript(dir, source.script);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        const std::optional<Read> read = zxingRead(dir.file("a.png"));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->bytes, source.data);
    }
    const struct
    {
        std::string input;
        std::string message;
    } refused[] = {
        {"/dev/zero", "The file /dev/zero holds more than 7089 bytes, more than any QR Code "
                      "symbol holds."},
        {"missing", "Cannot open file missing: No such file or directory"},
        {".", "Cannot read file .: Is a directory"},
    };
    for (const auto &case_ : refused) {
        SCOPED_TRACE(case_.input);
        const Outcome outcome = run(dir, {"--input", case_.input, "-o", "b.png"});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, "orvane-qr-make: " + case_.message + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file("b.png")));
    }
    // More than a symbol of the level holds, and TEXT beside --input.
    const Outcome tooMuch = run(dir, {"--input", "full", "--level", "M", "-o", "b.png"});
    EXPECT_EQ(tooMuch.exitCode, 1);
    EXPECT_EQ(tooMuch.err, "orvane-qr-make: The text is too long for a QR Code symbol.\n");
    EXPECT_EQ(run(dir, {"--input", "full", "-o", "b.png", "text"}).exitCode, 2);
}

// --format ansi: each line the utf8 picture's half blocks between the
// colours' escapes and a reset; --verify reads it back, colours included.
TEST(SymbolChoicesTest, AnsiIsTheHalfBlocksInTheColoursAsked)
{
    TempDir dir;
    const std::string text = "https://www.orvane.example/ansi";
    const struct
    {
        std::vector<std::string> colours;
        std::string start; ///< what every line begins with
        bool verify = true; ///< read back: not on the terminal's own background
    } cases[] = {
        {{}, "\x1b[38;2;0;0;0m\x1b[48;2;255;255;255m"},
        {{"--fg", "203080", "--bg", "#FFFF00"}, "\x1b[38;2;32;48;128m\x1b[48;2;255;255;0m"},
        {{"--fg", "000000", "--bg", "12345600"}, "\x1b[38;2;0;0;0m\x1b[49m", false},
    };
    const Outcome plain = run(dir, {"--format", "utf8", "-o", "-", text});
    ASSERT_EQ(plain.exitCode, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start.substr(1));
        std::vector<std::string> args = c.colours;
        if (c.verify)
            args.push_back("--verify");
        args.insert(args.end(), {"--format", "ansi", "-o", "-", text});
        const Outcome outcome = run(dir, args);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        std::string expected;
        for (std::size_t at = 0; at < plain.out.size();) {
            const std::size_t end = plain.out.find('\n', at);
            expected += c.start + plain.out.substr(at, end - at) + "\x1b[0m\n";
            at = end + 1;
        }
        EXPECT_EQ(outcome.out, expected);
    }
    // Colours readers cannot tell apart, a translucent one, what a terminal
    // does not have, and a reading back of colours only the terminal knows,
    // are refused.
    const struct
    {
        std::vector<std::string> args;
        int exitCode;
    } refused[] = {
        {{"--fg", "808080", "--bg", "909090", "--verify"}, 1},
        {{"--fg", "00000080"}, 2},
        {{"--dpi", "300"}, 2},
        {{"--invert"}, 2},
        {{"--bg", "12345600", "--verify"}, 2},
    };
    for (const auto &r : refused) {
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"-o", "a.ansi", text});
        EXPECT_EQ(run(dir, args).exitCode, r.exitCode) << r.args[0];
        EXPECT_FALSE(std::filesystem::exists(dir.file("a.ansi")));
    }
}

// --micro against the standard's table of Micro QR capacities: each version
// and level exactly full of digits, alphanumerics or bytes, then one more
// character; "-" where the version has no such mode. ZXing reads each.
TEST(SymbolChoicesTest, MicroQrHoldsWhatTheStandardsTableSays)
{
    struct Case
    {
        int version;
        const char *level;
        int digits, alphanumerics, bytes; ///< 0: the version has no such mode
    };
    const Case table[] = {
        {1, "L", 5, 0, 0},    {2, "L", 10, 6, 0},   {2, "M", 8, 5, 0},   {3, "L", 23, 14, 9},
        {3, "M", 18, 11, 7},  {4, "L", 35, 21, 15}, {4, "M", 30, 18, 13}, {4, "Q", 21, 13, 9},
    };
    TempDir dir;
    for (const Case &c : table) {
        const std::string version = std::to_string(c.version);
        const std::pair<char, int> kinds[] = {
            {'7', c.digits}, {'A', c.alphanumerics}, {'a', c.bytes}};
        for (const auto &[fill, held] : kinds) {
            SCOPED_TRACE("M" + version + "-" + c.level + " " + fill);
            const std::vector<std::string> args = {"--micro", "--symversion", version,
                                                   "--strict-version", "--level", c.level,
                                                   "--scale", "4", "--verify", "-o", "a.png", "--"};
            const std::string full(std::size_t(held), fill);
            if (held > 0) {
                std::vector<std::string> all = args;
                all.push_back(full);
                const Outcome outcome = run(dir, all);
                ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
                const std::optional<Read> read = zxingRead(dir.file("a.png"));
                ASSERT_TRUE(read);
                EXPECT_EQ(read->format, "MicroQRCode");
                EXPECT_EQ(read->bytes, full);
                // 9 + 2 V modules and the quiet zone of 2 on each side.
                EXPECT_EQ(TestSupport::readGreyPng(dir.file("a.png")).width,
                          (9 + 2 * c.version + 4) * 4);
            }
            std::vector<std::string> all = args;
            all.push_back(full + fill);
            const Outcome outcome = run(dir, all);
            EXPECT_EQ(outcome.exitCode, 1);
            EXPECT_EQ(outcome.err.rfind("orvane-qr-make: the text does not fit a Micro QR ", 0),
                      0u)
                << outcome.err;
        }
    }
    // Without --strict-version the level picks the smallest version that has
    // it; what no version has is a usage error.
    const Outcome q = run(dir, {"--micro", "--level", "Q", "--margin", "0", "--format", "utf8",
                                "-o", "-", "1"});
    EXPECT_EQ(q.exitCode, 0);
    EXPECT_EQ(modulesOf(q.out), 17); // M4
    const std::vector<std::string> refused[] = {
        {"--level", "H"},
        {"--symversion", "5"},
        {"--eci"},
        {"--symversion", "1", "--strict-version", "--level", "M"},
        {"--symversion", "3", "--strict-version", "--level", "Q"},
    };
    for (const std::vector<std::string> &args : refused) {
        std::vector<std::string> all = {"--micro", "-o", "b.png", "1"};
        all.insert(all.begin(), args.begin(), args.end());
        EXPECT_EQ(run(dir, all).exitCode, 2) << args[0];
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.png")));
}

// --split: each symbol read by ZXing on its own carries its place in the
// sequence and the parity of the whole text, its piece is whole UTF-8, and
// the pieces in order are the text.
TEST(SymbolChoicesTest, SplitMakesAStructuredAppendSequenceReadersReassemble)
{
    const std::string german = "Grüße aus Köln — 世界 🌍, structured append ";
    const struct
    {
        std::vector<std::string> args;
        std::string text;
        int symbols;
    } cases[] = {
        {{"--split", "2"}, "Hello, world!", 2},
        {{"--split", "3", "--eci"}, german, 3},
        {{"--split", "16", "--level", "L", "--eci"}, german, 16},
        {{"--split", "auto", "--level", "H"}, std::string(1273, 'x'), 1}, // fits 40-H
        {{"--split", "auto", "--level", "H"}, std::string(1274, 'x'), 2},
        {{"--split", "auto", "--level", "H", "--symversion", "10", "--strict-version"},
         std::string(300, 'y'), 3}, // 10-H holds 119 bytes, less the header
        // 40-L holds 2949 bytes with the headers: the even cut, moved back to
        // the globe's start, would leave 2952 in the second.
        {{"--split", "2", "--level", "L", "--eci"},
         std::string(2945, 'a') + "\U0001F30D" + std::string(2948, 'a'), 2},
        // Data that is not UTF-8, of which a piece is: neither needs --eci,
        // which is for text.
        {{"--split", "2"}, "\xff\xc3\xa9", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[1] + " " + std::to_string(c.text.size()));
        TempDir dir;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--verify", "-o", "part-{n:2}.png", "--", c.text});
        const Outcome outcome = run(dir, args);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        std::uint8_t parity = 0;
        for (const char ch : c.text)
            parity ^= static_cast<std::uint8_t>(ch);
        std::string joined;
        int n = 0;
        for (; n < 17; ++n) {
            const std::string name = dir.file("part-" + std::string(n < 9 ? "0" : "")
                                              + std::to_string(n + 1) + ".png");
            if (!std::filesystem::exists(name))
                break;
            const std::optional<Read> read = zxingRead(name);
            ASSERT_TRUE(read) << name;
            EXPECT_EQ(read->sequenceSize, c.symbols == 1 ? -1 : c.symbols);
            EXPECT_EQ(read->sequenceIndex, c.symbols == 1 ? -1 : n);
            if (c.symbols > 1) {
                EXPECT_EQ(read->sequenceId, std::to_string(parity));
            }
            // Never cut inside a UTF-8 sequence.
            EXPECT_NE(static_cast<unsigned char>(read->bytes.at(0)) & 0xC0, 0x80);
            joined += read->bytes;
        }
        EXPECT_EQ(n, c.symbols);
        EXPECT_EQ(joined, c.text);
    }
    // What cannot be a sequence writes nothing.
    TempDir dir;
    const struct
    {
        std::vector<std::string> args;
        int exitCode;
    } refused[] = {
        {{"--split", "1", "-o", "{n}.png", "text"}, 2},
        {{"--split", "17", "-o", "{n}.png", "text"}, 2},
        {{"--split", "two", "-o", "{n}.png", "text"}, 2},
        {{"--split", "2", "-o", "a.png", "text"}, 2},
        {{"--split", "2", "-o", "{text}.png", "text"}, 2},
        {{"--split", "2", "--batch", "-o", "{n}.png"}, 2},
        {{"--split", "2", "--micro", "-o", "{n}.png", "text"}, 2},
        {{"--split", "3", "-o", "{n}.png", "é!"}, 1}, // two characters
        {{"--split", "2", "--level", "H", "-o", "{n}.png", std::string(2600, 'z')}, 1},
        {{"--split", "auto", "--level", "H", "-o", "{n}.png", std::string(16 * 1273, 'z')}, 1},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.args[1] + " " + r.args.back().substr(0, 10));
        EXPECT_EQ(run(dir, r.args).exitCode, r.exitCode);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
    // Sixteen symbols are the most: no larger --split is offered.
    const Outcome full = run(dir, {"--split", "16", "--level", "L", "-o", "{n}.png",
                                   std::string(16 * 2951 + 1, 'z')});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.err, "orvane-qr-make: the text does not fit 16 symbols at level L\n");
    // A file of the sequence that cannot be made (its folder missing, its
    // name a folder's) leaves none of the others, and old files as they were.
    const struct
    {
        std::string output;
        std::vector<std::string> folders;
        std::string failing;
    } unwritable[] = {
        {"d{n}/p.png", {"d1", "d3"}, "d2/p.png"},
        {"s/{n}.png", {"s", "s/3.png"}, "s/3.png"},
        {"s{n}/../1.png", {"s1", "s2", "s3"}, "names one file for symbols 1 and 2"},
    };
    for (const auto &u : unwritable) {
        SCOPED_TRACE(u.output);
        TempDir folder;
        for (const std::string &made : u.folders)
            std::filesystem::create_directory(folder.file(made));
        const std::string old = folder.file(u.folders.front() + "/1.png");
        TestSupport::writeFileBytes(old, {'o', 'l', 'd'});
        const Outcome outcome =
            run(folder, {"--split", "3", "-o", u.output, "hello, wide world"});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_NE(outcome.err.find(u.failing), std::string::npos) << outcome.err;
        EXPECT_EQ(TestSupport::readText(old), "old");
        for (const std::string &made : u.folders)
            for (const auto &entry : std::filesystem::directory_iterator(folder.file(made)))
                EXPECT_TRUE(entry.is_directory() || entry.path() == old) << entry.path();
    }
    // FIFOs get their pictures in order, each at once: a reader may read
    // one to its end before it opens the next.
    TempDir fifos;
    const Outcome piped = TestSupport::runScript(
        fifos, "mkfifo p1.png p2.png; { timeout 20 cat p1.png > o1; timeout 20 cat p2.png > o2; } & "
               "timeout 20 \"$MAKER\" --split 2 -o 'p{n}.png' 'hello, wide world'; "
               "status=$?; wait; head -c 4 o1 o2; exit $status");
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, "==> o1 <==\n\x89PNG\n==> o2 <==\n\x89PNG");

#if !defined(__SANITIZE_ADDRESS__) // its shadow memory needs more address space than the limit
    // Without --verify each picture goes straight into its file: sixteen
    // BMPs of 41 MB each (version 40, scale 20) need no 650 MB of memory.
    TempDir large;
    const Outcome streamed = TestSupport::runScript(
        large, "for n in $(seq 16); do ln -s /dev/null $n.bmp; done; "
               "head -c 46400 /dev/zero | tr '\\0' x > t; ulimit -v 300000; "
               "\"$MAKER\" --input t --split 16 --level L --scale 20 -o '{n}.bmp'");
    EXPECT_EQ(streamed.exitCode, 0) << streamed.err;
#endif
}

// The cut: pieces of about as many bytes, each starting on a character.
TEST(SymbolChoicesTest, TheTextIsCutBetweenCharacters)
{
    const struct
    {
        std::string text;
        int count;
        std::vector<std::string> pieces;
    } cases[] = {
        {"abcdef", 2, {"abc", "def"}},
        {"abcdefg", 3, {"ab", "cd", "efg"}},
        {"\u00e9\u00e9\u00e9", 2, {"\u00e9", "\u00e9\u00e9"}},     // é: 2 bytes
        {"\U0001F30D\U0001F30D", 2, {"\U0001F30D", "\U0001F30D"}}, // 4 bytes each
        {"a\U0001F30D", 2, {"a", "\U0001F30D"}},
        {"\U0001F30Da", 2, {"\U0001F30D", "a"}},
        {"\u4e16", 2, {}}, // one character
        {"ab", 3, {}},
        {"", 2, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.count));
        EXPECT_EQ(Cli::cutText(c.text, c.count), c.pieces);
    }
}
