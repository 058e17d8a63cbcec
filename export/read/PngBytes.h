#pragma once

// PNG files held in memory, as libpng reads them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include <png.h>

namespace Export {

/// The file's bytes and how far libpng has read them.
struct PngBytes
{
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

/// libpng's read function over a PngBytes (png_set_read_fn): a read past
/// the end is libpng's error "the file is cut short".
inline void readPngBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto *source = static_cast<PngBytes *>(png_get_io_ptr(png));
    if (size > source->bytes.size() - source->at)
        png_error(png, "the file is cut short");
    std::memcpy(data, source->bytes.data() + source->at, size);
    source->at += size;
}

} // namespace Export
