#include "symbol/SymbolBitmap.h"

#include "symbol/BmpHeader.h"
#include "symbol/RasterRows.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace Symbol {

std::uint64_t symbolBitmapSize(const SymbolRaster &raster)
{
    return BmpHeaderSize + bmpRowBytes(std::uint64_t(raster.side())) * std::uint64_t(raster.side());
}

void emitSymbolBitmap(const SymbolRaster &raster,
                      const std::function<void(const std::uint8_t *, std::size_t)> &write)
{
    std::uint8_t header[BmpHeaderSize];
    putBmpHeader(header, raster.side(), -raster.side(),
                 static_cast<std::uint32_t>(symbolBitmapSize(raster) - BmpHeaderSize));
    write(header, BmpHeaderSize);
    // Each module row is painted once and stands for its scale pixel rows.
    // Black and white read alike as red-green-blue and as the file's
    // blue-green-red; the padding of each row is white.
    std::vector<std::uint8_t> row(bmpRowBytes(std::uint64_t(raster.side())), 255);
    for (int y = 0; y < raster.modules(); ++y) {
        paintRgbRow(raster, y, row.data());
        for (int i = 0; i < raster.scale(); ++i)
            write(row.data(), row.size());
    }
}

SymbolBitmap makeSymbolBitmap(const char *text, int scale)
{
    const SymbolRaster raster(text, scale);
    if (raster.encoderFailed())
        reportNullReturned();
    if (raster.status() != SymbolStatus::Ok)
        return {raster.status(), 0, {}};

    SymbolBitmap bitmap;
    bitmap.side = raster.side();
    try {
        bitmap.bytes.resize(symbolBitmapSize(raster));
    } catch (const std::bad_alloc &) {
        return {SymbolStatus::NoMemory, 0, {}};
    }
    std::uint8_t *next = bitmap.bytes.data();
    emitSymbolBitmap(raster, [&next](const std::uint8_t *data, std::size_t size) {
        std::memcpy(next, data, size);
        next += size;
    });
    return bitmap;
}

bool writeSymbolBitmap(const char *text, const char *fileName, int scale)
{
    const SymbolBitmap bitmap = makeSymbolBitmap(text, scale);
    if (bitmap.status != SymbolStatus::Ok)
        return false;
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(fileName, "wb"),
                                                            &std::fclose);
    if (!file)
        return false;
    // Errors while writing are not reported: the file was opened.
    std::fwrite(bitmap.bytes.data(), 1, bitmap.bytes.size(), file.get());
    return true;
}

} // namespace Symbol
