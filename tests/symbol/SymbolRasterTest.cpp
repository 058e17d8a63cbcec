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
    const std::string cases[] = {std::string(1, '\0'), std::string("a\0b", 3),
                                 std::string("\0\xff\x01 12345", 9), std::string(1273, '\0')};
    for (const std::string &data : cases) {
        SCOPED_TRACE(data.size());
        const SymbolRaster raster(std::string_view(data), 1);
        ASSERT_EQ(raster.status(), SymbolStatus::Ok);
        const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
        const std::unique_ptr<QRcode, decltype(&QRcode_free)> expected(
            QRcode_encodeData(int(data.size()), bytes, 0, QR_ECLEVEL_H), &QRcode_free);
        ASSERT_TRUE(expected);
        ASSERT_EQ(raster.modules(), expected->width);
        for (int y = 0; y < expected->width; ++y)
            for (int x = 0; x < expected->width; ++x)
                ASSERT_EQ(raster.isDark(x, y), (expected->data[y * expected->width + x] & 1) != 0);
    }
    const struct { std::string data; SymbolStatus status; } refused[] = {
        {std::string(1274, '\0'), SymbolStatus::TextTooLong},
        {std::string(), SymbolStatus::EmptyText},
        {std::string(MaxTextBytes + 1, '1'), SymbolStatus::TextTooLong},
    };
    for (const auto &r : refused)
        EXPECT_EQ(SymbolRaster(std::string_view(r.data), 1).status(), r.status) << r.data.size();
    // The same text as a C string and as data without a NUL: the same symbol.
    const SymbolRaster cString("cut\0here", 1), cut(std::string_view("cut"), 1);
    ASSERT_EQ(cString.modules(), cut.modules());
    for (int y = 0; y < cut.modules(); ++y)
        for (int x = 0; x < cut.modules(); ++x)
            ASSERT_EQ(cString.isDark(x, y), cut.isDark(x, y));
}

TEST(SymbolRasterTest, AFlippedModuleIsTheOnlyDifference)
{
    const SymbolRaster raster("flip", 2);
    const SymbolRaster flipped = raster.withModuleFlipped(3, 5);
    for (int y = 0; y < raster.modules(); ++y)
        for (int x = 0; x < raster.modules(); ++x)
            ASSERT_EQ(flipped.isDark(x, y), raster.isDark(x, y) != (x == 3 && y == 5));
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
    const SymbolRaster raster("Orvane", 1, Encoding{Level::H, false, 2});
    ASSERT_EQ(raster.status(), SymbolStatus::Ok);
    EXPECT_EQ(raster.version(), 1);
    EXPECT_EQ(raster.matrix().toArt(), art);
    EXPECT_EQ(ModuleMatrix::fromArt(art), raster.matrix());
}

TEST(SymbolRasterTest, ArtGivesASymbolAtAScale)
{
    const SymbolRaster raster(ModuleMatrix::fromArt("X . \n"
                                                    ". X"),
                              3);
    ASSERT_EQ(raster.status(), SymbolStatus::Ok);
    EXPECT_EQ(raster.side(), 6);
    EXPECT_TRUE(raster.isDark(0, 0) && raster.isDark(1, 1));
    EXPECT_FALSE(raster.isDark(1, 0) || raster.isDark(0, 1));
    EXPECT_EQ(SymbolRaster(ModuleMatrix::fromArt("X"), 0).status(), SymbolStatus::ScaleBelowOne);
    EXPECT_EQ(SymbolRaster(ModuleMatrix::fromArt("X"), 65536).status(),
              SymbolStatus::PictureTooLarge);
    for (const char *art : {"X . \n.", "X . X \n. X . \n", "X\n.\n"})
        EXPECT_THROW(ModuleMatrix::fromArt(art), std::invalid_argument) << art;
}
