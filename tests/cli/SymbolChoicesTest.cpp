// The maker's choices of symbol: its version, Micro QR, structured append,
// a file's bytes as the data, and the colour terminal picture. Each picture
// is read by ZXing on its own, not through the maker's read-back.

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
                    EXPECT_EQ(outcome.err,
                              "orvane-qr-make: the text does not fit a version " + version
                                  + " symbol at level " + c.level + ", which holds at most "
                                  + std::to_string(c.held) + " bytes of 8-bit data; it needs version "
                                  + std::to_string(c.version + 1) + " (--strict-version)\n");
                }
            }
        }
    }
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
