/*
 * Paints each row of a 3 x 3 module matrix with paintRgbRow and paintBitRow and compares it with
 * bytes built by hand. These show that a module spans scale pixels and how packed rows fill the
 * bits after the last module.
 */
#include "symbol/RasterRows.h"

#include "symbol/SymbolRaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Symbol;

namespace {

SymbolRaster raster(int scale)
{
    return SymbolRaster(ModuleMatrix::fromArt("X . X \n"
                                              ". X . \n"
                                              "X X . \n"),
                        scale);
}

} // namespace

TEST(RasterRowsTest, RgbRowsAreBlackAndWhiteScalePixelsAModule)
{
    const SymbolRaster three = raster(3);
    const std::vector<std::uint8_t> black(9, 0), white(9, 255);
    const std::vector<std::vector<std::uint8_t>> modules[] = {
        {black, white, black}, {white, black, white}, {black, black, white}};
    for (int y = 0; y < 3; ++y) {
        std::vector<std::uint8_t> expected;
        for (const auto &module : modules[y])
            expected.insert(expected.end(), module.begin(), module.end());
        // The row is prefilled with 7, neither black nor white, so any byte left unwritten fails
        // the comparison; 27 bytes are 3 modules times scale 3 times 3 channels.
        std::vector<std::uint8_t> row(27, 7);
        paintRgbRow(three, y, row.data());
        EXPECT_EQ(row, expected) << "row " << y;
    }
}

TEST(RasterRowsTest, BitRowsRepeatTheLastPixelToTheirEnd)
{
    struct Case { int scale; int pixels; std::vector<std::uint8_t> rows[3]; };
    const Case cases[] = {
        // 101 and then the last pixel: 1011 1111.
        {1, 8, {{0xBF}, {0x40}, {0xC0}}},
        // 111 000 111 and then 1s; 000 111 000 and then 0s.
        {3, 16, {{0xE3, 0xFF}, {0x1C, 0x00}, {0xFC, 0x00}}},
    };
    for (const Case &c : cases) {
        const SymbolRaster scaled = raster(c.scale);
        for (int y = 0; y < 3; ++y) {
            // Prefilled with 0x5A to catch unwritten bytes; at scale 3 the 9 painted pixels of row
            // 0 (X . X) give 111 000 111, and the 7 remaining bits repeat the last 1, giving 0xE3
            // 0xFF.
            std::vector<std::uint8_t> bits(std::size_t(c.pixels) / 8, 0x5A);
            paintBitRow(scaled, y, bits.data(), c.pixels);
            EXPECT_EQ(bits, c.rows[y]) << "scale " << c.scale << " row " << y;
        }
    }
}
