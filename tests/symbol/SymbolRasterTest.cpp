/*
 * Compares SymbolRaster module for module with the qrencode library's own symbols: data holding a
 * NUL against QRcode_encodeData, chosen versions and Micro QR against the library's calls, and
 * structured-append pieces against the library's sequence. A fixed text is also checked against
 * drawn art with its quiet zone, in both directions. Refusals are checked through status() or
 * encoderFailed(), as are the scale limits of a raster built from art. A further check shows that
 * withModuleFlipped yields a copy differing in one module.
 */
#include "symbol/SymbolRaster.h"

#include <gtest/gtest.h>
#include <qrencode.h>

#include <memory>
#include <stdexcept>
#include <string>

using namespace Symbol;

// Data holding a NUL is the encoder's 8-bit data, whole; data without one is
// the encoder's string as before; a C string stops at its NUL.
TEST(SymbolRasterTest, DataWithANulIsEncodedWholeAsEightBitData)
{
    // One NUL, a NUL between letters, a NUL among high and control bytes, and 1273 NULs, the
    // longest accepted here; 1274 is refused below.
    const std::string cases[] = {std::string(1, '\0'), std::string("a\0b", 3),
                                 std::string("\0\xff\x01 12345", 9), std::string(1273, '\0')};
    for (const std::string &data : cases) {
        SCOPED_TRACE(data.size());
        // The string_view carries the full size, so the bytes after the first NUL reach the
        // raster, unlike the C-string form used further down.
        const SymbolRaster raster(std::string_view(data), 1);
        ASSERT_EQ(raster.status(), SymbolStatus::Ok);
        const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
        const std::unique_ptr<QRcode, decltype(&QRcode_free)> expected(
            QRcode_encodeData(int(data.size()), bytes, 0, QR_ECLEVEL_H), &QRcode_free);
        ASSERT_TRUE(expected);
        ASSERT_EQ(raster.modules(), expected->width);
        // Bit 0 of each library cell is its dark flag; isDark takes module coordinates, and
        // modules() equal to the library width shows no quiet zone is added by default.
        for (int y = 0; y < expected->width; ++y)
            for (int x = 0; x < expected->width; ++x)
                ASSERT_EQ(raster.isDark(x, y), (expected->data[y * expected->width + x] & 1) != 0);
    }
    // Refusals: 1274 NUL bytes and MaxTextBytes + 1 digits report TextTooLong, and empty data
    // reports EmptyText.
    const struct { std::string data; SymbolStatus status; } refused[] = {
        {std::string(1274, '\0'), SymbolStatus::TextTooLong},
        {std::string(), SymbolStatus::EmptyText},
        {std::string(MaxTextBytes + 1, '1'), SymbolStatus::TextTooLong},
    };
    for (const auto &r : refused)
        EXPECT_EQ(SymbolRaster(std::string_view(r.data), 1).status(), r.status) << r.data.size();
    // The same text as a C string and as data without a NUL: the same symbol.
    const SymbolRaster cString("cut\0here", 1), cut(std::string_view("cut"), 1);
    // The literal "cut\0here" ends at its NUL when taken as a C string, so both rasters are built
    // from the same three bytes and must agree everywhere.
    ASSERT_EQ(cString.modules(), cut.modules());
    for (int y = 0; y < cut.modules(); ++y)
        for (int x = 0; x < cut.modules(); ++x)
            ASSERT_EQ(cString.isDark(x, y), cut.isDark(x, y));
}

TEST(SymbolRasterTest, AFlippedModuleIsTheOnlyDifference)
{
    const SymbolRaster raster("flip", 2);
    // The loop compares the copy with the original, so it also shows the original is untouched:
    // had both flipped, the module at (3, 5) would match and the assertion would fail.
    const SymbolRaster flipped = raster.withModuleFlipped(3, 5);
    for (int y = 0; y < raster.modules(); ++y)
        for (int x = 0; x < raster.modules(); ++x)
            ASSERT_EQ(flipped.isDark(x, y), raster.isDark(x, y) != (x == 3 && y == 5));
    // The flipped copy keeps the scale of the raster it came from.
    EXPECT_EQ(flipped.scale(), 2);
}

TEST(SymbolRasterTest, TheMatrixIsTheEncodersWithItsQuietZoneAround)
{
    // "Orvane" at level H with a quiet zone of 2, as qrencode -l H -m 2 -t
    // ASCII draws it.
    const std::string art =
        ". . . . . . . . . . . . . . . . . . . . . . . . . \n"
        ". . . . . . . . . . . . . . . . . . . . . . . . . \n"
        ". . X X X X X X X . . X . . X . X X X X X X X . . \n"
        ". . X . . . . . X . . . . . . . X . . . . . X . . \n"
        ". . X . X X X . X . . . X . X . X . X X X . X . . \n"
        ". . X . X X X . X . . . . X X . X . X X X . X . . \n"
        ". . X . X X X . X . X . X X . . X . X X X . X . . \n"
        ". . X . . . . . X . . X X X X . X . . . . . X . . \n"
        ". . X X X X X X X . X . X . X . X X X X X X X . . \n"
        ". . . . . . . . . . X X . . . . . . . . . . . . . \n"
        ". . . . X X . . X X X X . . X X X . X . . . . . . \n"
        ". . X . X . X X . X X . X . X X X X . . X X X . . \n"
        ". . . X . . X . X X . X . X . X . X X X X X X . . \n"
        ". . . . X . X X . . . X . X X . . . . X . . X . . \n"
        ". . X X X X . . X . X . . . X X X . X X . X X . . \n"
        ". . . . . . . . . . X X . X . . X . . . . . X . . \n"
        ". . X X X X X X X . X X X . . X X . X . X . . . . \n"
        ". . X . . . . . X . . X . . . . . . . X X . X . . \n"
        ". . X . X X X . X . . X . X X . . X . X X X X . . \n"
        ". . X . X X X . X . X . X . . X . . . . . X . . . \n"
        ". . X . X X X . X . X . . X . . X . . X X . . . . \n"
        ". . X . . . . . X . . . X . . X X . X . . . X . . \n"
        ". . X X X X X X X . . . . X . . . X . . X . . . . \n"
        ". . . . . . . . . . . . . . . . . . . . . . . . . \n"
        ". . . . . . . . . . . . . . . . . . . . . . . . . \n";
    // The 2 is the quiet zone the art shows: two light rows and columns on every side of the
    // 21-module version 1 symbol, 25 in all.
    const SymbolRaster raster("Orvane", 1, Encoding{Level::H, false, 2});
    ASSERT_EQ(raster.status(), SymbolStatus::Ok);
    EXPECT_EQ(raster.version(), 1);
    // toArt must reproduce the art byte for byte, a blank after every module and a newline after
    // every row, and fromArt of that art must give an equal matrix.
    EXPECT_EQ(raster.matrix().toArt(), art);
    EXPECT_EQ(ModuleMatrix::fromArt(art), raster.matrix());
}

TEST(SymbolRasterTest, ArtGivesASymbolAtAScale)
{
    // The last row may lack its trailing blank and newline.
    const SymbolRaster raster(ModuleMatrix::fromArt("X . \n"
                                                    ". X"),
                              3);
    ASSERT_EQ(raster.status(), SymbolStatus::Ok);
    // side() is modules times scale, 2 x 3 = 6, while isDark still takes module coordinates.
    EXPECT_EQ(raster.side(), 6);
    EXPECT_TRUE(raster.isDark(0, 0) && raster.isDark(1, 1));
    EXPECT_FALSE(raster.isDark(1, 0) || raster.isDark(0, 1));
    // Scale 0 and scale 65536 are reported through status() rather than thrown.
    EXPECT_EQ(SymbolRaster(ModuleMatrix::fromArt("X"), 0).status(), SymbolStatus::ScaleBelowOne);
    EXPECT_EQ(SymbolRaster(ModuleMatrix::fromArt("X"), 65536).status(),
              SymbolStatus::PictureTooLarge);
    // A short last row, two rows of three modules, and two rows of one module are each refused, so
    // rows must be equal in length and as many as the modules in a row.
    for (const char *art : {"X . \n.", "X . X \n. X . \n", "X\n.\n"})
        EXPECT_THROW(ModuleMatrix::fromArt(art), std::invalid_argument) << art;
}

namespace {

// Whether the raster (without a quiet zone) is the encoder's symbol.
bool sameAs(const SymbolRaster &raster, const QRcode *code)
{
    // A null code from a failed library call, or a different width, makes the answer false instead
    // of reading past the data.
    if (!code || raster.modules() != code->width)
        return false;
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (raster.isDark(x, y) != ((code->data[y * code->width + x] & 1) != 0))
                return false;
    return true;
}

using Code = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

} // namespace

// A smallest version and Micro QR are the encoder's own symbols of them.
TEST(SymbolRasterTest, AChosenVersionAndMicroQrAreTheEncodersSymbols)
{
    // Each case holds the library's symbol for the same text, level and version, built with the
    // Micro QR call where the encoding asks for Micro QR.
    const struct
    {
        const char *text;
        Encoding encoding;
        int version;
        Code expected;
    } cases[] = {
        {"hi", {Level::L, false, 0, 7}, 7,
         Code(QRcode_encodeString("hi", 7, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free)},
        {"12345", {Level::M, false, 0, 0, true}, 2,
         Code(QRcode_encodeStringMQR("12345", 2, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free)},
        {"hello", {Level::L, false, 0, 1, true}, 3,
         Code(QRcode_encodeStringMQR("hello", 3, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The fourth Encoding field acts as a least version: "hi" comes out as version 7 though it
        // would fit a lower one, and "hello" with a least of 1 comes out as the library's version
        // 3 Micro QR symbol.
        const SymbolRaster raster(c.text, 1, c.encoding);
        ASSERT_EQ(raster.status(), SymbolStatus::Ok);
        EXPECT_EQ(raster.version(), c.version);
        EXPECT_TRUE(sameAs(raster, c.expected.get()));
    }
    // No Micro QR symbol has level H, nor ECI.
    EXPECT_EQ(SymbolRaster("1", 1, {Level::H, false, 0, 0, true}).status(),
              SymbolStatus::TextTooLong);
    // ECI with Micro QR shows up as an encoder failure, whereas level H with Micro QR is reported
    // as TextTooLong.
    EXPECT_TRUE(SymbolRaster("1", 1, {Level::L, true, 0, 0, true}).encoderFailed());
}

// Each symbol of a sequence is the one the encoder's own structured append
// makes of the same pieces, the parity every byte exclusive-ored.
TEST(SymbolRasterTest, ASequencesSymbolsAreTheEncodersStructuredAppend)
{
    // Each piece is appended in 8-bit mode at level Q with version 0, the same level the raster's
    // Encoding uses below.
    const std::string pieces[] = {"Grüße, ", "12345 ", "world"};
    std::unique_ptr<QRinput_Struct, decltype(&QRinput_Struct_free)> sequence(
        QRinput_Struct_new(), &QRinput_Struct_free);
    // The parity is the exclusive-or of every byte of all three pieces together, and the same
    // value is passed to each symbol's part.
    std::uint8_t parity = 0;
    for (const std::string &piece : pieces) {
        QRinput *input = QRinput_new2(0, QR_ECLEVEL_Q);
        ASSERT_EQ(QRinput_append(input, QR_MODE_8, int(piece.size()),
                                 reinterpret_cast<const unsigned char *>(piece.data())),
                  0);
        ASSERT_GT(QRinput_Struct_appendInput(sequence.get(), input), 0);
        for (const char c : piece)
            parity ^= static_cast<std::uint8_t>(c);
    }
    // The headers go in only once all three inputs are appended, as each header carries the symbol
    // count and the parity.
    ASSERT_EQ(QRinput_Struct_insertStructuredAppendHeaders(sequence.get()), 0);
    std::unique_ptr<QRcode_List, decltype(&QRcode_List_free)> codes(
        QRcode_encodeInputStructured(sequence.get()), &QRcode_List_free);
    const QRcode_List *code = codes.get();
    // The library's list is walked in step with the zero-based index; after the third symbol it
    // must end.
    for (int i = 0; i < 3; ++i, code = code->next) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(code);
        Encoding encoding{Level::Q};
        encoding.part = {i, 3, parity};
        const SymbolRaster raster(std::string_view(pieces[i]), 1, encoding);
        ASSERT_EQ(raster.status(), SymbolStatus::Ok);
        EXPECT_EQ(raster.part().index, i);
        EXPECT_TRUE(sameAs(raster, code->code));
    }
    EXPECT_FALSE(code);
    // Beyond 16 symbols, or a place outside the sequence: no symbol.
    for (const StructuredAppend part : {StructuredAppend{0, 17, 0}, StructuredAppend{3, 3, 0},
                                        StructuredAppend{-1, 2, 0}}) {
        // A count above 16, an index equal to the count, and a negative index each make the
        // encoder fail.
        Encoding encoding;
        encoding.part = part;
        EXPECT_TRUE(SymbolRaster(std::string_view("x"), 1, encoding).encoderFailed());
    }
}
