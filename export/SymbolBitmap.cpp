/*
 * Turns a symbol raster into a top-down 24-bit BMP file. symbolBitmapSize fixes the byte count,
 * and emitSymbolBitmap streams the header and rows into any PictureSink. makeSymbolBitmap
 * allocates one buffer of that count and fills it through a BufferSink, which copies with no
 * bounds check, so the two counts must agree. writeSymbolBitmap saves that buffer to a file.
 */
#include "export/SymbolBitmap.h"

#include "export/BmpHeader.h"
#include "export/PictureSink.h"
#include "symbol/RasterRows.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace Export {

namespace {

/// The file's bytes copied into a buffer made beforehand.
class BufferSink : public PictureSink
{
public:
    explicit BufferSink(std::uint8_t *next)
        : m_next(next)
    {
    }
    void begin(std::uint64_t) override {}
    // Nothing is checked here: the buffer must already hold every byte emitted, which
    // makeSymbolBitmap arranges by sizing it with symbolBitmapSize.
    void write(const std::uint8_t *data, std::size_t size) override
    {
        std::memcpy(m_next, data, size);
        m_next += size;
    }

private:
    std::uint8_t *m_next;
};

} // namespace

std::uint64_t symbolBitmapSize(const Symbol::SymbolRaster &raster)
{
    const std::uint64_t side = std::uint64_t(raster.side());
    return BmpHeaderSize + bmpRowBytes(side) * side;
}

void emitSymbolBitmap(const Symbol::SymbolRaster &raster, PictureSink &sink)
{
    const std::uint64_t size = symbolBitmapSize(raster);
    sink.begin(size);
    std::uint8_t header[BmpHeaderSize];
    // A negative height marks the rows as stored top-down, so module row 0 is written first.
    putBmpHeader(header, raster.side(), -raster.side(),
                 static_cast<std::uint32_t>(size - BmpHeaderSize));
    sink.write(header, BmpHeaderSize);
    // Black and white read alike as red-green-blue and as the file's
    // blue-green-red; the padding of each row is white.
    std::vector<std::uint8_t> row(bmpRowBytes(std::uint64_t(raster.side())), 255);
    for (int y = 0; y < raster.modules(); ++y) {
        Symbol::paintRgbRow(raster, y, row.data());
        // Each module row is painted once and sent scale times, one copy for each pixel row it
        // covers.
        for (int i = 0; i < raster.scale(); ++i)
            sink.write(row.data(), row.size());
    }
}

SymbolBitmap makeSymbolBitmap(const char *text, int scale)
{
    const Symbol::SymbolRaster raster(text, scale);
    if (raster.encoderFailed())
        Symbol::reportNullReturned();
    if (raster.status() != Symbol::SymbolStatus::Ok)
        return {raster.status(), 0, {}};

    SymbolBitmap bitmap;
    bitmap.side = raster.side();
    try {
        // A large symbol can make resize throw bad_alloc; it becomes the NoMemory status so that
        // nothing escapes this function.
        bitmap.bytes.resize(symbolBitmapSize(raster));
    } catch (const std::bad_alloc &) {
        return {Symbol::SymbolStatus::NoMemory, 0, {}};
    }
    BufferSink sink(bitmap.bytes.data());
    emitSymbolBitmap(raster, sink);
    return bitmap;
}

bool writeSymbolBitmap(const char *text, const char *fileName, int scale)
{
    const SymbolBitmap bitmap = makeSymbolBitmap(text, scale);
    if (bitmap.status != Symbol::SymbolStatus::Ok)
        return false;
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(fileName, "wb"),
                                                            &std::fclose);
    if (!file)
        return false;
    // Errors while writing are not reported: the file was opened.
    std::fwrite(bitmap.bytes.data(), 1, bitmap.bytes.size(), file.get());
    return true;
}

} // namespace Export
