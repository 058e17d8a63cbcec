#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Symbol {

/// The distinct 8 x 8 blocks of a picture side by side in one small grey
/// picture, compressed with the trip's settings (JpegEncoder): the block by
/// block codecs (blockTrip, encodeGreyJpeg) learn from it what libjpeg makes
/// of each block. As narrow as the blocks allow, so that a few blocks cost a
/// few; places past the last block are white.
class BlockBatch
{
public:
    /// Blocks a row of the batch picture at most.
    static constexpr int MaxColumns = 128;

    /// The most distinct blocks a picture of `blocks` blocks may have for
    /// memoising to pay, 0 where it never does: a small picture costs little
    /// either way, and where more than a quarter of the blocks are distinct
    /// (as at small scales) the plain codec is cheaper.
    static std::size_t memoLimit(std::size_t blocks) { return blocks < 1024 ? 0 : blocks / 4 + 1; }

    explicit BlockBatch(std::size_t blocks);

    /// Blocks a row of the batch picture.
    int columns() const { return m_columns; }
    /// Where block `index` sits in the batch picture, in pixels.
    int x(std::size_t index) const { return int(index % std::size_t(m_columns)) * 8; }
    int y(std::size_t index) const { return int(index / std::size_t(m_columns)) * 8; }

    /// Gives the 8 grey bytes of row `row` (0 to 7) of block `index`.
    using GreyRow = std::function<void(std::size_t index, int row, std::uint8_t *grey)>;

    /// The batch picture as JPEG, its blocks' rows from `greyRow`.
    /// @throws Base::UserError when libjpeg fails
    std::vector<std::uint8_t> compress(const GreyRow &greyRow) const;

private:
    std::size_t m_blocks;
    int m_columns;
    int m_rows;
};

} // namespace Symbol
