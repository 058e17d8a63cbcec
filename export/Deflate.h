#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Export {

/// `size` bytes at `data` packed by deflate in a zlib stream, as PNG's image
/// data and PDF's FlateDecode streams take it, at libdeflate's `level` (1 to
/// 12). Each thread keeps a compressor a level for its later calls.
/// @throws std::bad_alloc
std::vector<std::uint8_t> zlibPacked(int level, const void *data, std::size_t size);

inline std::vector<std::uint8_t> zlibPacked(int level, const std::vector<std::uint8_t> &data)
{
    return zlibPacked(level, data.data(), data.size());
}

} // namespace Export
