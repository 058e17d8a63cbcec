#include "export/Deflate.h"

#include <array>
#include <memory>
#include <new>

#include <libdeflate.h>

namespace Export {

namespace {

struct CompressorFree
{
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

// A compressor at a level, kept for the thread's later pictures: its tables
// are hundreds of kilobytes, whose allocation took longer than packing a
// small picture (a batch ran at half speed).
libdeflate_compressor *compressor(int level)
{
    thread_local std::array<Compressor, 13> kept;
    Compressor &made = kept.at(std::size_t(level));
    if (!made) {
        made.reset(libdeflate_alloc_compressor(level));
        if (!made)
            throw std::bad_alloc();
    }
    return made.get();
}

} // namespace

std::vector<std::uint8_t> zlibPacked(int level, const void *data, std::size_t size)
{
    libdeflate_compressor *packer = compressor(level);
    std::vector<std::uint8_t> packed(libdeflate_zlib_compress_bound(packer, size));
    const std::size_t packedSize =
        libdeflate_zlib_compress(packer, data, size, packed.data(), packed.size());
    if (packedSize == 0)
        throw std::bad_alloc(); // only when the bound was wrong: no room
    packed.resize(packedSize);
    return packed;
}

} // namespace Export
