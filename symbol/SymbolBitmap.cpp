#include "symbol/SymbolBitmap.h"

#include "symbol/BmpHeader.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace Symbol {

SymbolBitmap makeSymbolBitmap(const char *text, int scale)
{
    const SymbolRaster raster(text, scale);
    if (raster.status() != SymbolStatus::Ok)
        return {raster.status(), 0, {}};

    SymbolBitmap bitmap;
    bitmap.side = raster.side();
    const std::size_t rowBytes = raster.rowBytes();
    const std::size_t pixelBytes = rowBytes * std::size_t(bitmap.side);
    try {
        bitmap.bytes.resize(BmpHeaderSize + pixelBytes);
    } catch (const std::bad_alloc &) {
        return {SymbolStatus::NoMemory, 0, {}};
    }
    putBmpHeader(bitmap.bytes.data(), bitmap.side, -bitmap.side,
                 static_cast<std::uint32_t>(pixelBytes));
    // Each module row is painted once into its first pixel row and copied
    // into the other scale - 1.
    std::uint8_t *row = bitmap.bytes.data() + BmpHeaderSize;
    for (int y = 0; y < raster.modules(); ++y) {
        raster.paintModuleRow(y, row);
        for (int i = 1; i < scale; ++i)
            std::memcpy(row + std::size_t(i) * rowBytes, row, rowBytes);
        row += std::size_t(scale) * rowBytes;
    }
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
