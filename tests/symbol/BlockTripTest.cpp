// The block-by-block trip against the plain one and against libjpeg called
// here on single blocks: the same pixels, always.

#include "symbol/BlockTrip.h"
#include "symbol/JpegCodec.h"
#include "symbol/PreviewPipeline.h"
#include "symbol/RasterRows.h"
#include "symbol/SymbolRaster.h"
#include "tests/common/ReferenceTrip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Symbol::RgbImage;
using Symbol::SymbolRaster;

namespace {

// A byte-mode text that just fills a symbol of `version` at level H, found
// by bisection on the encoder's own choice of version.
std::string textFilling(int version)
{
    int low = 1, high = 1273;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        testing::internal::CaptureStdout();
        const SymbolRaster raster(std::string(std::size_t(mid), 'q').c_str(), 1);
        testing::internal::GetCapturedStdout();
        if (raster.modules() <= 17 + 4 * version)
            low = mid;
        else
            high = mid - 1;
    }
    return std::string(std::size_t(low), 'q');
}

// One 8 x 8 grey picture through libjpeg alone.
std::vector<unsigned char> tripOfOneBlock(const unsigned char (&grey)[64])
{
    std::vector<unsigned char> rgb(64 * 3);
    for (int i = 0; i < 64; ++i)
        rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = grey[i];
    return TestSupport::referenceJpegTrip(rgb, 8, 8);
}

} // namespace

TEST(BlockTripTest, EqualsThePlainTripPixelForPixel)
{
    for (const int version : {1, 2, 7, 10, 25, 40}) {
        const std::string text = textFilling(version);
        for (const int scale : {1, 2, 3, 5, 7, 8, 9, 13, 16, 17, 31}) {
#if defined(__SANITIZE_ADDRESS__)
            // A third of the pixels here, and ten times slower under the
            // sanitizer; every path it takes is taken by the smaller cases.
            if (version == 40 && scale == 31)
                continue;
#endif
            SCOPED_TRACE("version " + std::to_string(version) + " scale " + std::to_string(scale));
            const SymbolRaster raster(text.c_str(), scale);
            ASSERT_EQ(raster.modules(), 17 + 4 * version);
            RgbImage blocks;
            ASSERT_TRUE(Symbol::blockTripAlways(raster, blocks));
            ASSERT_TRUE(blocks == Symbol::plainTrip(raster)); // (no dump of 30 MB on failure)
        }
    }
}

TEST(BlockTripTest, EachBlockIsWhatLibjpegMakesOfThatBlockAlone)
{
    // Scale 13 on a version 3 symbol: hundreds of distinct blocks, edges
    // that cut blocks, and a side (377) that is not a multiple of 8.
    const std::string text = textFilling(3);
    const SymbolRaster raster(text.c_str(), 13);
    RgbImage preview;
    ASSERT_TRUE(Symbol::blockTripAlways(raster, preview));
    std::vector<std::uint8_t> row(std::size_t(raster.side()) * 3);
    int compared = 0;
    for (int by = 0; by * 8 < raster.side(); by += 3) {
        for (int bx = 0; bx * 8 < raster.side(); bx += 5) {
            // The block as the encoder sees it: past the edge, the last
            // column and row repeat.
            unsigned char block[64];
            for (int y = 0; y < 8; ++y) {
                const int py = std::min(by * 8 + y, raster.side() - 1);
                Symbol::paintRgbRow(raster, py / raster.scale(), row.data());
                for (int x = 0; x < 8; ++x) {
                    const int px = std::min(bx * 8 + x, raster.side() - 1);
                    block[y * 8 + x] = row[std::size_t(px) * 3];
                }
            }
            const std::vector<unsigned char> alone = tripOfOneBlock(block);
            for (int y = 0; y < 8 && by * 8 + y < raster.side(); ++y)
                for (int x = 0; x < 8 && bx * 8 + x < raster.side(); ++x)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(preview.row(by * 8 + y)[(bx * 8 + x) * 3 + c],
                                  alone[std::size_t(y * 8 + x) * 3 + c])
                            << "block " << bx << "," << by;
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
}

TEST(BlockTripTest, APictureBeyondTheMemoryBoundIsRefusedBeforeAllocation)
{
    struct Case { int side; std::uint64_t memory; bool fits; };
    const Case cases[] = {
        {1000, 3000000, true}, {1000, 2999999, false}, {65535, UINT64_MAX, true},
        {26550, 2114707500 - 1, false}, {26550, 2114707500, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Symbol::previewFits(c.side, c.memory), c.fits) << c.side << " " << c.memory;
    EXPECT_GT(Symbol::memoryForPictures(), 0u);
}
