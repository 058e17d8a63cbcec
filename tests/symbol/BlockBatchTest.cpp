/*
 * Tests how BlockBatch lays out 8 x 8 pixel blocks, what its compressed JPEG holds, and where its
 * memoLimit threshold falls.
 */
#include "symbol/BlockBatch.h"

#include "symbol/JpegCodec.h"

#include <gtest/gtest.h>

#include <algorithm>

using Symbol::BlockBatch;

TEST(BlockBatchTest, BlocksGoSideBySideAtMost128ARow)
{
    struct Case { std::size_t blocks; int columns; std::size_t last; int x; int y; };
    // 1000 blocks put the last index, 999, at 7 * 128 + 103, so it sits at column 103 and row 7,
    // in pixels 103 * 8 and 7 * 8.
    const Case cases[] = {
        {1, 1, 0, 0, 0}, {5, 5, 4, 32, 0}, {128, 128, 127, 1016, 0}, {129, 128, 128, 0, 8},
        {1000, 128, 999, 103 * 8, 7 * 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.blocks);
        const BlockBatch batch(c.blocks);
        EXPECT_EQ(batch.columns(), c.columns);
        EXPECT_EQ(batch.x(c.last), c.x);
        EXPECT_EQ(batch.y(c.last), c.y);
    }
}

TEST(BlockBatchTest, TheBatchPictureHoldsEachBlockWhereItSitsAndWhitePastTheLast)
{
    // 130 blocks: two rows of the batch, the second with 126 white places.
    const BlockBatch batch(130);
    // Each call fills 8 grey pixels of block `index`: odd blocks black, even blocks white.
    const auto stripes = [](std::size_t index, int, std::uint8_t *grey) {
        std::fill_n(grey, 8, index % 2 ? 0 : 255);
    };
    const std::vector<std::uint8_t> jpeg = batch.compress(stripes);
    const Symbol::RgbImage picture = Symbol::decodeJpeg(jpeg.data(), jpeg.size());
    ASSERT_EQ(picture.width, 128 * 8);
    // 130 blocks need two rows of 8 pixels each, hence a height of 16.
    ASSERT_EQ(picture.height, 16);
    for (const std::size_t index : {0u, 1u, 127u, 128u, 129u}) {
        // The centre pixel, 4 in from the block's corner, avoids JPEG blur at the block's edges.
        const std::uint8_t *centre = picture.row(batch.y(index) + 4) + (batch.x(index) + 4) * 3;
        EXPECT_EQ(*centre < 128, index % 2 == 1) << index;
    }
    // Row 12 lies in the second row of blocks, and column 20 is past index 129, the last block
    // there, so it must be white.
    EXPECT_GT(*(picture.row(12) + (20 * 8 + 4) * 3), 250); // past the last block
}

TEST(BlockBatchTest, MemoisingPaysFromAThousandAndTwentyFourBlocksWithAQuarterDistinct)
{
    // 1024 gives 1024 / 4 + 1 = 257 and 4000 gives 1001, while anything below 1024 gives 0.
    EXPECT_EQ(BlockBatch::memoLimit(1023), 0u);
    EXPECT_EQ(BlockBatch::memoLimit(1024), 257u);
    EXPECT_EQ(BlockBatch::memoLimit(4000), 1001u);
}
