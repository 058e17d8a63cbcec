#include "symbol/BlockTrip.h"

#include "symbol/BlockBatch.h"
#include "symbol/BlockTable.h"
#include "symbol/JpegCodec.h"
#include "symbol/RasterRows.h"
#include "symbol/SymbolRaster.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Symbol {

namespace {

// A block's 64 pixels, one bit each (1 dark), its top row in the high byte.
using BlockKey = std::uint64_t;

struct KeyHash
{
    std::uint64_t operator()(BlockKey key) const { return key * 0x9E3779B97F4A7C15ull; }
};
using Table = BlockTable<BlockKey, KeyHash>;

/// The raster as rows of bits, 8 pixels a byte (the first in the high bit),
/// padded on the right to whole blocks by repeating the last pixel.
class BitRaster
{
public:
    explicit BitRaster(const SymbolRaster &raster)
        : m_side(raster.side())
        , m_scale(raster.scale())
        , m_blocks((raster.side() + 7) / 8)
        , m_rows(std::size_t(raster.modules()) * std::size_t(m_blocks))
    {
        for (int y = 0; y < raster.modules(); ++y)
            paintBitRow(raster, y, &m_rows[std::size_t(y) * std::size_t(m_blocks)], m_blocks * 8);
    }

    int blocks() const { return m_blocks; }

    /// The keys of block row `blockRow`, one per block column.
    void keys(int blockRow, BlockKey *out) const
    {
        const std::uint8_t *rows[8];
        for (int i = 0; i < 8; ++i) {
            // Rows below the picture repeat its last row.
            const int y = std::min(blockRow * 8 + i, m_side - 1);
            rows[i] = &m_rows[std::size_t(y / m_scale) * std::size_t(m_blocks)];
        }
        for (int x = 0; x < m_blocks; ++x) {
            BlockKey key = 0;
            for (int i = 0; i < 8; ++i)
                key = key << 8 | rows[i][x];
            out[x] = key;
        }
    }

private:
    int m_side;
    int m_scale;
    int m_blocks;
    std::vector<std::uint8_t> m_rows;
};

/// Every block of the table through libjpeg in one picture; each block's
/// decoded pixels, 8 rows of 8 RGB pixels, in table order. Empty when the
/// decoded blocks are not grey.
std::vector<std::uint8_t> decodeBlocks(const Table &table)
{
    const BlockBatch batch(table.size());
    const std::vector<std::uint8_t> jpeg =
        batch.compress([&table](std::size_t index, int row, std::uint8_t *grey) {
            const auto bits = std::uint8_t(table.key(index) >> (8 * (7 - row)));
            for (int x = 0; x < 8; ++x)
                grey[x] = bits & (0x80 >> x) ? 0 : 255;
        });
    const RgbImage decoded = decodeJpeg(jpeg.data(), jpeg.size());
    std::vector<std::uint8_t> blocks(table.size() * 8 * 24);
    for (std::size_t index = 0; index < table.size(); ++index) {
        const int bx = batch.x(index);
        const int by = batch.y(index);
        for (int y = 0; y < 8; ++y) {
            const std::uint8_t *source = decoded.row(by + y) + std::size_t(bx) * 3;
            for (int x = 0; x < 8; ++x) {
                const std::uint8_t *p = source + x * 3;
                if (p[0] != p[1] || p[1] != p[2])
                    return {};
            }
            std::memcpy(&blocks[(index * 8 + std::size_t(y)) * 24], source, 24);
        }
    }
    return blocks;
}

} // namespace

namespace {

bool tripByBlocks(const SymbolRaster &raster, RgbImage &picture, std::size_t enough)
{
    const BitRaster bits(raster);
    const int blocks = bits.blocks();
    Table table;
    std::vector<BlockKey> keys(static_cast<std::size_t>(blocks));
    for (int by = 0; by < blocks; ++by) {
        bits.keys(by, keys.data());
        for (const BlockKey key : keys) {
            table.insert(key);
            if (table.size() > enough)
                return false;
        }
    }
    const std::vector<std::uint8_t> decoded = decodeBlocks(table);
    if (decoded.empty())
        return false;

    const int side = raster.side();
    RgbImage out{side, side, {}};
    out.pixels.resize(out.rowBytes() * std::size_t(side));
    const std::size_t stride = out.rowBytes();
    const int whole = side / 8; // block columns not cut by the right edge
    const std::size_t edgeBytes = std::size_t(side % 8) * 3;
    std::vector<const std::uint8_t *> sources(static_cast<std::size_t>(blocks));
    for (int by = 0; by < blocks; ++by) {
        bits.keys(by, keys.data());
        // Neighbouring blocks are often alike: look each run up once.
        for (int bx = 0; bx < blocks; ++bx) {
            const auto at = std::size_t(bx);
            sources[at] = at > 0 && keys[at] == keys[at - 1]
                              ? sources[at - 1]
                              : &decoded[std::size_t(table.find(keys[at])) * 8 * 24];
        }
        const int rows = std::min(8, side - by * 8);
        for (int y = 0; y < rows; ++y) {
            std::uint8_t *target =
                out.pixels.data() + (std::size_t(by) * 8 + std::size_t(y)) * stride;
            for (int bx = 0; bx < whole; ++bx)
                std::memcpy(target + bx * 24, sources[std::size_t(bx)] + y * 24, 24);
            if (edgeBytes)
                std::memcpy(target + whole * 24, sources[std::size_t(whole)] + y * 24, edgeBytes);
        }
    }
    picture = std::move(out);
    return true;
}

} // namespace

bool blockTrip(const SymbolRaster &raster, RgbImage &picture)
{
    const std::size_t across = (std::size_t(raster.side()) + 7) / 8;
    const std::size_t limit = BlockBatch::memoLimit(across * across);
    return limit > 0 && tripByBlocks(raster, picture, limit);
}

bool blockTripAlways(const SymbolRaster &raster, RgbImage &picture)
{
    return tripByBlocks(raster, picture, SIZE_MAX);
}

RgbImage plainTrip(const SymbolRaster &raster)
{
    // The raster goes to the compressor row by row, without being kept
    // whole in memory.
    std::vector<std::uint8_t> row(std::size_t(raster.side()) * 3);
    JpegEncoder encoder(raster.side(), raster.side());
    for (int y = 0; y < raster.modules(); ++y) {
        paintRgbRow(raster, y, row.data());
        for (int i = 0; i < raster.scale(); ++i)
            encoder.writeRow(row.data());
    }
    const std::vector<std::uint8_t> jpeg = encoder.finish();
    return decodeJpeg(jpeg.data(), jpeg.size());
}

} // namespace Symbol
