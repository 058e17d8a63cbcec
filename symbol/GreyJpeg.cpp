#include "symbol/GreyJpeg.h"

#include "symbol/BlockBatch.h"
#include "symbol/BlockTable.h"
#include "symbol/JpegCodec.h"
#include "symbol/JpegCommon.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace Symbol {

namespace {

using BlockKey = std::array<std::uint64_t, 8>; // 64 grey bytes, row by row
using Coefficients = std::array<JCOEF, DCTSIZE2>;

struct KeyHash
{
    std::uint64_t operator()(const BlockKey &key) const
    {
        std::uint64_t h = 0;
        for (std::uint64_t word : key)
            h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        return h;
    }
};
using GreyBlockTable = BlockTable<BlockKey, KeyHash>;

/// The picture's blocks as indexes into a table of distinct blocks, edge
/// blocks padded as libjpeg pads them (the last column and row repeated).
struct BlockMap
{
    int across = 0;
    int down = 0;
    std::vector<std::uint32_t> index; ///< per block, row by row
    GreyBlockTable table;
};

/// One byte a pixel from a row of `width` RGB pixels; false when a pixel is
/// not grey.
bool greyRow(const std::uint8_t *__restrict source, int width, std::uint8_t *__restrict target)
{
    std::uint64_t colour = 0; // non-zero once a pixel is not grey
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight pixels, 24 bytes, as three words: each byte but the last of a
        // pixel must equal the next one, and the first of each pixel is kept.
        for (; x + 8 <= width; x += 8) {
            std::uint64_t a, b, c;
            std::memcpy(&a, source + 3 * x, 8);
            std::memcpy(&b, source + 3 * x + 8, 8);
            std::memcpy(&c, source + 3 * x + 16, 8);
            colour |= ((a ^ (a >> 8 | b << 56)) & 0xFFFF00FFFF00FFFFull)
                      | ((b ^ (b >> 8 | c << 56)) & 0xFF00FFFF00FFFF00ull)
                      | ((c ^ (c >> 8)) & 0x00FFFF00FFFF00FFull);
            const std::uint64_t firsts =
                (a & 0xFF) | ((a >> 16) & 0xFF00) | ((a >> 32) & 0xFF0000)
                | ((b << 16) & 0xFF000000) | (b & 0xFF00000000ull) | ((b >> 16) & 0xFF0000000000ull)
                | ((c << 32) & 0xFF000000000000ull) | ((c << 16) & 0xFF00000000000000ull);
            std::memcpy(target + x, &firsts, 8);
        }
    }
    for (; x < width; ++x) {
        const std::uint8_t r = source[3 * x];
        colour |= unsigned(r ^ source[3 * x + 1]) | unsigned(r ^ source[3 * x + 2]);
        target[x] = r;
    }
    return colour == 0;
}

/// False when the picture is not grey or has more than `limit` distinct blocks.
bool mapBlocks(const RgbImage &image, std::size_t limit, BlockMap &map)
{
    map.across = (image.width + 7) / 8;
    map.down = (image.height + 7) / 8;
    map.index.resize(std::size_t(map.across) * std::size_t(map.down));
    const std::size_t padded = std::size_t(map.across) * 8;
    std::vector<std::uint8_t> grey(padded * 8);
    for (int by = 0; by < map.down; ++by) {
        std::uint32_t *indexes = &map.index[std::size_t(by) * std::size_t(map.across)];
        // A block row whose 8 pixel rows repeat the previous block row's (the
        // rows of one module row, at scales that are multiples of 8) has the
        // same blocks.
        if (by > 0 && by * 8 + 8 <= image.height
            && std::memcmp(image.row(by * 8), image.row(by * 8 - 8), 8 * image.rowBytes()) == 0) {
            std::memcpy(indexes, indexes - map.across,
                        std::size_t(map.across) * sizeof(std::uint32_t));
            continue;
        }
        for (int y = 0; y < 8; ++y) {
            std::uint8_t *target = &grey[std::size_t(y) * padded];
            if (!greyRow(image.row(std::min(by * 8 + y, image.height - 1)), image.width, target))
                return false;
            std::memset(target + image.width, target[image.width - 1],
                        padded - std::size_t(image.width));
        }
        BlockKey previous{};
        for (int bx = 0; bx < map.across; ++bx) {
            BlockKey key;
            for (int y = 0; y < 8; ++y)
                std::memcpy(&key[std::size_t(y)],
                            &grey[std::size_t(y) * padded + std::size_t(bx) * 8], 8);
            // Neighbours are often alike: a run is looked up once.
            indexes[bx] = bx > 0 && key == previous ? indexes[bx - 1] : map.table.insert(key);
            previous = key;
            if (map.table.size() > limit)
                return false;
        }
    }
    return true;
}

bool readCoefficients(Decompression &d, const std::vector<std::uint8_t> &jpeg, int columns,
                      std::vector<Coefficients> &out, bool &chromaZero);

/// The quantised luma coefficients libjpeg gives each distinct block, in
/// table order; empty when the batch's chroma is not all zero.
std::vector<Coefficients> coefficientsOf(const GreyBlockTable &table)
{
    const BlockBatch batch(table.size());
    const std::vector<std::uint8_t> jpeg =
        batch.compress([&table](std::size_t index, int row, std::uint8_t *grey) {
            std::memcpy(grey, &table.key(index)[std::size_t(row)], 8);
        });

    Decompression d;
    std::vector<Coefficients> out(table.size());
    bool chromaZero = true;
    if (!readCoefficients(d, jpeg, batch.columns(), out, chromaZero))
        throw jpegError(d.manager);
    return chromaZero ? out : std::vector<Coefficients>();
}

// Every call into libjpeg, from jpeg_create_decompress on, returns here
// through the error manager's jump, to a frame that holds only references.
bool readCoefficients(Decompression &d, const std::vector<std::uint8_t> &jpeg, int columns,
                      std::vector<Coefficients> &out, bool &chromaZero)
{
    jpeg_decompress_struct &cinfo = d.cinfo;
    if (setjmp(d.manager.jump))
        return false;
    createDecompress(d, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    jvirt_barray_ptr *arrays = jpeg_read_coefficients(&cinfo);
    for (int c = 0; c < 3; ++c) {
        const jpeg_component_info &component = cinfo.comp_info[c];
        for (JDIMENSION by = 0; by < component.height_in_blocks; ++by) {
            JBLOCKARRAY blocks = (*cinfo.mem->access_virt_barray)(
                reinterpret_cast<j_common_ptr>(&cinfo), arrays[c], by, 1, FALSE);
            for (JDIMENSION bx = 0; bx < component.width_in_blocks; ++bx) {
                const JCOEF *block = blocks[0][bx];
                if (c > 0) {
                    for (int k = 0; k < DCTSIZE2; ++k)
                        chromaZero = chromaZero && block[k] == 0;
                    continue;
                }
                const std::size_t index = std::size_t(by) * std::size_t(columns) + bx;
                if (bx < JDIMENSION(columns) && index < out.size())
                    std::memcpy(out[index].data(), block, sizeof(Coefficients));
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

/// Serves the coefficient rows of the picture to libjpeg's coefficient
/// writer as it asks for them, in place of virtual arrays held whole.
struct CoefficientRows
{
    struct Array
    {
        std::vector<Coefficients> storage; // laid out as JBLOCKs
        std::vector<JBLOCKROW> rows;
    };

    const BlockMap *map = nullptr;
    const std::vector<Coefficients> *luma = nullptr;
    std::array<Array, 3> arrays;
    JBLOCKARRAY (*libraryAccess)(j_common_ptr, jvirt_barray_ptr, JDIMENSION, JDIMENSION,
                                 boolean) = nullptr;

    void make(int component, JDIMENSION across, int rows)
    {
        Array &array = arrays[std::size_t(component)];
        array.storage.assign(std::size_t(across) * std::size_t(rows), Coefficients{});
        for (int r = 0; r < rows; ++r)
            array.rows.push_back(
                reinterpret_cast<JBLOCKROW>(array.storage[std::size_t(r) * across].data()));
    }
    jvirt_barray_ptr handle(int component)
    {
        return reinterpret_cast<jvirt_barray_ptr>(&arrays[std::size_t(component)]);
    }

    static JBLOCKARRAY access(j_common_ptr cinfo, jvirt_barray_ptr ptr, JDIMENSION first,
                              JDIMENSION count, boolean writable)
    {
        auto *self = static_cast<CoefficientRows *>(cinfo->client_data);
        if (ptr == self->handle(1) || ptr == self->handle(2))
            return reinterpret_cast<Array *>(ptr)->rows.data(); // all zero
        if (ptr != self->handle(0))
            return self->libraryAccess(cinfo, ptr, first, count, writable);
        Array &luma = self->arrays[0];
        const BlockMap &map = *self->map;
        for (JDIMENSION r = 0; r < count; ++r) {
            const JDIMENSION by = first + r;
            for (int bx = 0; bx < map.across; ++bx) {
                JCOEF *target = luma.rows[r][bx];
                if (by < JDIMENSION(map.down))
                    std::memcpy(target,
                                (*self->luma)[map.index[std::size_t(by) * std::size_t(map.across)
                                                        + std::size_t(bx)]]
                                    .data(),
                                sizeof(Coefficients));
                else
                    std::memset(target, 0, sizeof(Coefficients));
            }
        }
        return luma.rows.data();
    }
};

// Every call into libjpeg, from jpeg_create_compress on, returns here through
// the error manager's jump, to a frame that holds only references and plain
// values; `rows` is the caller's, and makes its rows before the library uses
// them.
bool writeCoefficients(Compression &c, const RgbImage &image, CoefficientRows &rows)
{
    jpeg_compress_struct &cinfo = c.cinfo;
    if (setjmp(c.manager.jump))
        return false;
    createCompress(c);
    // The settings of encodeJpeg, so that the headers and tables agree.
    setTripSettings(cinfo, image.width, image.height);
    rows.make(0, JDIMENSION(rows.map->across), cinfo.comp_info[0].v_samp_factor);
    const JDIMENSION chromaAcross = JDIMENSION((image.width + 15) / 16);
    rows.make(1, chromaAcross, 1);
    rows.make(2, chromaAcross, 1);
    rows.libraryAccess = cinfo.mem->access_virt_barray;
    cinfo.client_data = &rows;
    cinfo.mem->access_virt_barray = &CoefficientRows::access;
    jvirt_barray_ptr arrays[3] = {rows.handle(0), rows.handle(1), rows.handle(2)};
    jpeg_write_coefficients(&cinfo, arrays);
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

std::optional<std::vector<std::uint8_t>> encodeGreyJpeg(const RgbImage &image, Memo memo)
{
    if (image.isNull())
        return std::nullopt;
    const std::size_t blocks =
        std::size_t((image.width + 7) / 8) * std::size_t((image.height + 7) / 8);
    const std::size_t limit = memo == Memo::Always ? blocks : BlockBatch::memoLimit(blocks);
    BlockMap map;
    if (limit == 0 || !mapBlocks(image, limit, map))
        return std::nullopt;
    const std::vector<Coefficients> luma = coefficientsOf(map.table);
    if (luma.empty())
        return std::nullopt;
    CoefficientRows rows;
    rows.map = &map;
    rows.luma = &luma;
    Compression c; // gone before the rows it was given
    if (!writeCoefficients(c, image, rows))
        throw jpegError(c.manager);
    return std::vector<std::uint8_t>(c.buffer, c.buffer + c.size);
}

} // namespace Symbol
