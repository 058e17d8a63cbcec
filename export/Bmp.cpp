/*
 * Writes BMP pictures, either through emitSymbolBitmap or as a 24-bit colour preview, and reads a
 * 24-bit BMP back as a grey image for --verify. emitBmp streams the file through a PictureSink: it
 * declares the full size first, then writes the header and the rows bottom first. encodeBmp
 * collects that same stream in memory. readBack checks the header fields it relies on, accepts
 * either row order, and samples the pixels to the side the request asks for.
 */
#include "export/Bmp.h"

#include "export/BmpHeader.h"
#include "export/BytesSink.h"
#include "export/SymbolBitmap.h"

#include <algorithm>

namespace Export {

namespace {

constexpr std::string_view Names[] = {"bmp"};

void write(const PictureRequest &request, PictureSink &sink)
{
    // A request for the symbol raster goes to emitSymbolBitmap; anything else is made by
    // previewPicture and written by emitBmp.
    if (request.symbolRaster)
        emitSymbolBitmap(request.raster, sink);
    else
        emitBmp(previewPicture(request.raster), sink);
}

// A 24-bit BMP of ours in either row order, taken as `side` pixels square.
std::optional<ReadBack> readBack(const std::vector<std::uint8_t> &b, const ReadRequest &request)
{
    const auto get32 = [&b](std::size_t at) {
        return std::int32_t(std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8
                            | std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24);
    };
    // The header must be whole before any field is read. Byte 28 is the bits per pixel, and only
    // 24 is accepted.
    if (b.size() < BmpHeaderSize || b[0] != 'B' || b[1] != 'M' || b[28] != 24)
        return std::nullopt;
    const std::int64_t offset = get32(10);
    // The stored height is signed, and a negative one means the rows are stored top first.
    const std::int64_t stored = get32(22);
    const int width = get32(18);
    const int height = int(stored < 0 ? -stored : stored);
    const std::size_t stride = bmpRowBytes(std::uint64_t(std::max(width, 0)));
    // A stored height of INT32_MIN negates to 2^31, which converts to int as INT32_MIN again and
    // is refused here. The size check requires all height rows of stride bytes after the offset.
    if (width < 1 || height < 1 || height == INT32_MIN || offset < BmpHeaderSize
        || b.size() < std::size_t(offset) + stride * std::size_t(height))
        return std::nullopt;
    GreyImage image = sampled(width, height, request.side(), [&](int x, int y) {
        // Bottom-first files are flipped: with height 3, picture row 0 is file row 2.
        const std::size_t row = std::size_t(stored < 0 ? y : height - 1 - y);
        const std::uint8_t *p = &b[std::size_t(offset) + stride * row + 3 * std::size_t(x)];
        // Pixels are stored blue, green, red, so p[2] is red.
        return greyOver(p[2], p[1], p[0]);
    });
    return ReadBack{std::move(image), width, height};
}

} // namespace

constinit const PictureFormat BmpFormat = {
    .name = "bmp",
    .names = Names,
    .takes = {.symbolRaster = true},
    .fixedLook = PreviewLook,
    .painted = true,
    .lossy = true,
    .defaultMargin = 0,
    .reader = "the BMP reader",
    .raster = paintedRaster,
    .write = write,
    .writePreview = emitBmp,
    .readBack = readBack,
};

std::uint64_t bmpFileSize(const Symbol::RgbImage &image)
{
    return BmpHeaderSize + bmpRowBytes(std::uint64_t(image.width)) * std::uint64_t(image.height);
}

void emitBmp(const Symbol::RgbImage &image, PictureSink &sink)
{
    const std::uint64_t size = bmpFileSize(image);
    // The sink is told the whole size before any byte is written.
    sink.begin(size);
    std::uint8_t header[BmpHeaderSize];
    // The size passed is the pixel data alone: the file size less the header.
    putBmpHeader(header, image.width, image.height,
                 static_cast<std::uint32_t>(size - BmpHeaderSize));
    sink.write(header, BmpHeaderSize);
    // One row at a time, bottom row first, blue-green-red, padded with zeros.
    std::vector<std::uint8_t> row(bmpRowBytes(std::uint64_t(image.width)), 0);
    // The row buffer is zeroed once and only its first 3 × width bytes are rewritten, so any
    // padding bmpRowBytes adds stays zero in every row.
    for (int y = image.height - 1; y >= 0; --y) {
        const std::uint8_t *source = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at = 3 * std::size_t(x);
            // Source rows are red, green, blue and are swapped to blue first.
            row[at] = source[at + 2];
            row[at + 1] = source[at + 1];
            row[at + 2] = source[at];
        }
        sink.write(row.data(), row.size());
    }
}

std::vector<std::uint8_t> encodeBmp(const Symbol::RgbImage &image)
{
    // The bytes are the same as emitBmp gives any sink, held in memory.
    BytesSink sink;
    emitBmp(image, sink);
    return sink.take();
}

} // namespace Export
