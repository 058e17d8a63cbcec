/*
 * Checks makeSymbolBitmap, which lays a QR symbol out as an uncompressed 24-bit BMP with rows
 * stored top-down and no quiet zone. Its header fields and sizes are checked at scales 1 and 8.
 * Every pixel is compared with libqrencode's own encoding at level H, and rows are white-padded to
 * a multiple of 4 bytes. The tests also cover the status reported for each failure and the
 * symbolPixelBytes size limit, checked against exact 128-bit arithmetic. writeSymbolBitmap must
 * write the same bytes, or no file on failure.
 */
#include "export/SymbolBitmap.h"

#include "tests/common/QrReader.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>
#include <qrencode.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

using namespace Export;
using Symbol::SymbolStatus;
using Symbol::symbolPixelBytes;
using TestSupport::TempDir;

namespace {

// Fields are read little-endian, the byte order BMP headers use.
std::uint32_t u32(const std::vector<std::uint8_t> &b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16
           | std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t u16(const std::vector<std::uint8_t> &b, std::size_t at)
{
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

using QrCodePtr = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

QrCodePtr encode(const char *text, QRencodeMode hint = QR_MODE_8)
{
    // Version 0 lets libqrencode choose the smallest version, and the final 1 keeps case. The
    // unique_ptr frees the result with QRcode_free and is null when encoding fails.
    return {QRcode_encodeString(text, 0, QR_ECLEVEL_H, hint, 1), &QRcode_free};
}

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

} // namespace

TEST(SymbolBitmapTest, WorkedSizesOfAVersionOneSymbol)
{
    struct Case { int scale; std::size_t fileSize; std::int32_t side; std::uint32_t pixelBytes; };
    // At scale 1 the side is 21, so a row of 63 bytes pads to 64, and 64 × 21 = 1344, plus 54
    // makes 1398. At scale 8 the side is 168, a row of 504 bytes needs no padding, and 504 × 168 =
    // 84672, plus 54 makes 84726.
    const Case cases[] = {{1, 1398, 21, 1344}, {8, 84726, 168, 84672}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        const SymbolBitmap bitmap = makeSymbolBitmap("1", c.scale);
        ASSERT_EQ(bitmap.status, SymbolStatus::Ok);
        const std::vector<std::uint8_t> &b = bitmap.bytes;
        ASSERT_EQ(b.size(), c.fileSize);
        EXPECT_EQ(u16(b, 0), 0x4D42);
        EXPECT_EQ(u32(b, 2), c.fileSize);
        EXPECT_EQ(u16(b, 6), 0);
        EXPECT_EQ(u16(b, 8), 0);
        EXPECT_EQ(u32(b, 10), 54u);
        EXPECT_EQ(u32(b, 14), 40u);
        EXPECT_EQ(std::int32_t(u32(b, 18)), c.side);
        // A negative height marks rows stored top to bottom.
        EXPECT_EQ(std::int32_t(u32(b, 22)), -c.side);
        EXPECT_EQ(u16(b, 26), 1);
        EXPECT_EQ(u16(b, 28), 24);
        // Offsets 30 to 53 hold compression, image size, resolutions and colour counts, all
        // expected to be zero.
        for (std::size_t at = 30; at < 54; at += 4)
            EXPECT_EQ(u32(b, at), 0u) << "offset " << at;
        EXPECT_EQ(c.pixelBytes + 54, c.fileSize);
    }
}

TEST(SymbolBitmapTest, EveryPixelMatchesTheEncodersModules)
{
    struct Case { const char *text; int scale; };
    const Case cases[] = {{"https://orvane.example/qr", 1}, {"Hello", 3}, {"HELLO", 4},
                          {"Ελληνικά 中文測試", 5}, {"0123456789", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.scale));
        const QrCodePtr code = encode(c.text);
        ASSERT_TRUE(code);
        const SymbolBitmap bitmap = makeSymbolBitmap(c.text, c.scale);
        ASSERT_EQ(bitmap.status, SymbolStatus::Ok);
        const int side = code->width * c.scale;
        ASSERT_EQ(bitmap.side, side);
        // The row size is rounded up to a multiple of 4: a side of 21 gives (63 + 3) / 4 × 4 = 64.
        const std::size_t row = (std::size_t(side) * 3 + 3) / 4 * 4;
        ASSERT_EQ(bitmap.bytes.size(), 54 + row * side);
        for (int y = 0; y < side; ++y) {
            for (std::size_t at = 0; at < row; ++at) {
                // Byte at belongs to pixel at / 3. Bytes past side × 3 are padding and must be
                // white, and bit 0 of a libqrencode module byte marks it dark.
                const std::size_t x = at / 3;
                std::uint8_t expected = 255;
                if (x < std::size_t(side)
                    && (code->data[(y / c.scale) * code->width + x / c.scale] & 1))
                    expected = 0;
                ASSERT_EQ(bitmap.bytes[54 + y * row + at], expected)
                    << "row " << y << " byte " << at;
            }
        }
    }
}

TEST(SymbolBitmapTest, PadsRowsWithWhiteOnlyWhenTheSideIsNotAMultipleOfFour)
{
    // Version 1 is 21 modules: scale 4 gives 84 pixels (252 bytes, no padding),
    // scale 1 gives 21 pixels (63 bytes and one padding byte).
    const SymbolBitmap even = makeSymbolBitmap("1", 4);
    EXPECT_EQ(even.bytes.size(), 54u + 252u * 84u);
    const SymbolBitmap odd = makeSymbolBitmap("1", 1);
    ASSERT_EQ(odd.bytes.size(), 54u + 64u * 21u);
    // With a side of 21, byte 63 of each 64-byte row is the single padding byte.
    for (int y = 0; y < 21; ++y)
        EXPECT_EQ(odd.bytes[54 + y * 64 + 63], 255) << "row " << y;
    // The finder pattern's dark corner touches the picture's edge: no quiet zone.
    EXPECT_EQ(odd.bytes[54], 0);
}

TEST(SymbolBitmapTest, KeepsCaseSoCapitalsGiveAnotherSymbol)
{
    EXPECT_NE(makeSymbolBitmap("Hello", 1).bytes, makeSymbolBitmap("HELLO", 1).bytes);
}

TEST(SymbolBitmapTest, AsciiSymbolsAreTheSameAsWithTheKanjiHint)
{
    // The ASCII texts include lowercase, punctuation and CR LF. Each must encode to identical
    // modules whether the hint is QR_MODE_KANJI or QR_MODE_8.
    for (const char *text : {"https://orvane.example/", "HELLO WORLD 123", "a-b_c~d\r\ne"}) {
        SCOPED_TRACE(text);
        const QrCodePtr kanji = encode(text, QR_MODE_KANJI);
        const QrCodePtr byte = encode(text, QR_MODE_8);
        ASSERT_TRUE(kanji && byte);
        ASSERT_EQ(kanji->width, byte->width);
        for (int i = 0; i < byte->width * byte->width; ++i)
            ASSERT_EQ(kanji->data[i] & 1, byte->data[i] & 1) << "module " << i;
    }
}

TEST(SymbolBitmapTest, ReportsWhyNoSymbolCameBack)
{
    struct Case { std::string text; int scale; SymbolStatus status; bool nullReturned; };
    // Lowercase 'a' forces byte mode, where 1273 bytes is version 40-H's capacity, and 3057 digits
    // is its numeric capacity. One more of either fails. Only encoder failures print "NULL
    // returned"; scale and size errors print nothing.
    const Case cases[] = {
        {"", 8, SymbolStatus::EmptyText, true},
        {repeat('a', 1273), 1, SymbolStatus::Ok, false},
        {repeat('a', 1274), 1, SymbolStatus::TextTooLong, true},
        {repeat('7', 3057), 1, SymbolStatus::Ok, false},
        {repeat('7', 3058), 1, SymbolStatus::TextTooLong, true},
        {"x", 0, SymbolStatus::ScaleBelowOne, false},
        {"x", -3, SymbolStatus::ScaleBelowOne, false},
        {"x", 1802, SymbolStatus::PictureTooLarge, false},   // 21 modules
        {repeat('a', 1273), 214, SymbolStatus::PictureTooLarge, false}, // 177 modules
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.text.size()) + " bytes at " + std::to_string(c.scale));
        testing::internal::CaptureStdout();
        const SymbolBitmap bitmap = makeSymbolBitmap(c.text.c_str(), c.scale);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(bitmap.status, c.status);
        EXPECT_EQ(out, c.nullReturned ? "NULL returned" : "");
        EXPECT_EQ(bitmap.bytes.empty(), c.status != SymbolStatus::Ok);
    }
}

TEST(SymbolBitmapTest, FirstScalesWhoseSizeNoLongerFits32Bits)
{
    EXPECT_TRUE(symbolPixelBytes(177, 213));
    EXPECT_FALSE(symbolPixelBytes(177, 214));
    EXPECT_TRUE(symbolPixelBytes(21, 1801));
    EXPECT_FALSE(symbolPixelBytes(21, 1802));
    EXPECT_FALSE(symbolPixelBytes(177, 2147483647));
}

TEST(SymbolBitmapTest, SizeCheckAgreesWithExactArithmeticForEveryWidth)
{
    // The exact file size in 128 bits, as the BMP layout defines it.
    const auto fits = [](int modules, long long scale) {
        // Computed in 128 bits, so even scale 2147483647 cannot overflow.
        const unsigned __int128 side = unsigned(modules) * (unsigned __int128)scale;
        const unsigned __int128 row = (side * 3 + 3) / 4 * 4;
        return row * side + 54 <= 0xFFFFFFFFu;
    };
    int checked = 0;
    for (int modules = 21; modules <= 177; modules += 4) {
        // The first scale that no longer fits, by bisection on exact sizes.
        long long low = 1, high = 2147483647;
        while (low < high) {
            const long long mid = (low + high) / 2;
            if (fits(modules, mid + 1))
                low = mid + 1;
            else
                high = mid;
        }
        // The list also holds scales around the 16-bit and 24-bit limits, near the largest int,
        // and a run of divisions by 3 from it.
        std::vector<long long> scales = {1, 2, low - 2, low - 1, low, low + 1, low + 2,
                                         65535 / modules, 65535 / modules + 1, 1LL << 16,
                                         1LL << 24, 693249609, 2147483646, 2147483647};
        for (long long scale = 2147483647; scale > 1; scale /= 3)
            scales.push_back(scale);
        for (long long scale : scales) {
            if (scale < 1 || scale > 2147483647)
                continue;
            ASSERT_EQ(symbolPixelBytes(modules, int(scale)).has_value(), fits(modules, scale))
                << modules << " modules at scale " << scale;
            ++checked;
        }
    }
    // 40 module counts from 21 to 177 in steps of 4, with at least 20 scales each.
    EXPECT_GT(checked, 40 * 20);
    EXPECT_FALSE(symbolPixelBytes(21, 0));
    EXPECT_FALSE(symbolPixelBytes(21, -5));
}

TEST(SymbolBitmapTest, WritesTheSameBytesToAFile)
{
    TempDir dir;
    const std::string name = dir.file("data.bmp");
    // The file is filled with 100000 bytes beforehand, so equality with the bitmap shows it was
    // cut to size, not overwritten in place.
    TestSupport::writeFileBytes(name, std::vector<unsigned char>(100000, 'x'));
    ASSERT_TRUE(writeSymbolBitmap("Orvane", name.c_str(), 3));
    const std::vector<unsigned char> written = TestSupport::readFileBytes(name);
    EXPECT_EQ(written, makeSymbolBitmap("Orvane", 3).bytes);
    EXPECT_EQ(TestSupport::readQr(TestSupport::decodeBmpFile(written)), "Orvane");
}

TEST(SymbolBitmapTest, WritesNothingOnFailure)
{
    TempDir dir;
    const std::string name = dir.file("out.bmp");
    testing::internal::CaptureStdout();
    // The encoder fails only on the empty text, so "NULL returned" is printed once. Scale 0 fails
    // before writing, and the missing folder means the file cannot be opened.
    EXPECT_FALSE(writeSymbolBitmap("", name.c_str(), 8));
    EXPECT_FALSE(writeSymbolBitmap("x", name.c_str(), 0));
    EXPECT_FALSE(writeSymbolBitmap("x", dir.file("missing/out.bmp").c_str(), 8));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NULL returned");
    EXPECT_FALSE(std::filesystem::exists(name));
}
