/*
 * Lays the blocks row by row, at most MaxColumns a row, and encodes them as one grey JPEG. Each
 * block's pixel rows come from the caller's greyRow callback.
 */
#include "symbol/BlockBatch.h"

#include "symbol/JpegCodec.h"

#include <algorithm>
#include <cstring>

namespace Symbol {

// For 300 blocks this gives 128 columns and 3 rows. For 0 blocks it gives one white 8 x 8 block.
BlockBatch::BlockBatch(std::size_t blocks)
    : m_blocks(blocks)
    , m_columns(int(std::clamp<std::size_t>(blocks, 1, MaxColumns)))
    , m_rows(int((std::max<std::size_t>(blocks, 1) + std::size_t(m_columns) - 1)
                 / std::size_t(m_columns)))
{
}

std::vector<std::uint8_t> BlockBatch::compress(const GreyRow &greyRow) const
{
    const int width = m_columns * 8;
    JpegEncoder encoder(width, m_rows * 8);
    std::vector<std::uint8_t> row(std::size_t(width) * 3);
    for (int y = 0; y < m_rows * 8; ++y) {
        for (int b = 0; b < m_columns; ++b) {
            const std::size_t index = std::size_t(y / 8) * std::size_t(m_columns) + std::size_t(b);
            // Places past the last block stay white, because the callback is not called for them.
            std::uint8_t grey[8] = {255, 255, 255, 255, 255, 255, 255, 255};
            if (index < m_blocks)
                greyRow(index, y % 8, grey);
            for (int x = 0; x < 8; ++x)
                std::memset(&row[(std::size_t(b) * 8 + std::size_t(x)) * 3], grey[x], 3);
        }
        encoder.writeRow(row.data());
    }
    return encoder.finish();
}

} // namespace Symbol
