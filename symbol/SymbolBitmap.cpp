#include "symbol/SymbolBitmap.h"

#include "symbol/BmpHeader.h"

#include <qrencode.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace Symbol {

using QrCodePtr = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

std::optional<std::uint64_t> symbolPixelBytes(int modules, int scale)
{
    const std::uint64_t side = std::uint64_t(modules) * std::uint64_t(scale);
    const std::uint64_t pixelBytes = bmpRowBytes(side) * side;
    // Every size of the file goes into 32-bit header fields.
    if (pixelBytes + BmpHeaderSize > 0xFFFFFFFFu)
        return std::nullopt;
    return pixelBytes;
}

// Paints the dark modules black on the all-white pixel area. Each module row
// is drawn once into its first pixel row and copied into the other scale - 1.
static void paintModules(const QRcode &code, int scale, std::size_t rowBytes,
                         std::uint8_t *pixels)
{
    const std::size_t blockBytes = std::size_t(scale) * 3;
    const unsigned char *module = code.data;
    for (int y = 0; y < code.width; ++y) {
        std::uint8_t *firstRow = pixels + std::size_t(y) * scale * rowBytes;
        for (int x = 0; x < code.width; ++x, ++module) {
            // Only bit 0 tells dark from light; the other bits are the
            // encoder's own markings.
            if (*module & 1)
                std::memset(firstRow + std::size_t(x) * blockBytes, 0, blockBytes);
        }
        for (int i = 1; i < scale; ++i)
            std::memcpy(firstRow + std::size_t(i) * rowBytes, firstRow, rowBytes);
    }
}

SymbolBitmap makeSymbolBitmap(const char *text, int scale)
{
    errno = 0;
    // The 8-bit hint keeps UTF-8 bytes in byte mode; the encoder still picks
    // numeric and alphanumeric segments for runs of digits and capitals.
    QrCodePtr code(QRcode_encodeString(text, 0, QR_ECLEVEL_H, QR_MODE_8, 1), &QRcode_free);
    if (!code) {
        const int reason = errno;
        std::fputs("NULL returned", stdout);
        std::fflush(stdout);
        if (text[0] == '\0')
            return {SymbolStatus::EmptyText, 0, {}};
        return {reason == ENOMEM ? SymbolStatus::NoMemory : SymbolStatus::TextTooLong, 0, {}};
    }
    if (scale < 1)
        return {SymbolStatus::ScaleBelowOne, 0, {}};
    const std::optional<std::uint64_t> pixelBytes = symbolPixelBytes(code->width, scale);
    if (!pixelBytes)
        return {SymbolStatus::PictureTooLarge, 0, {}};

    SymbolBitmap bitmap;
    bitmap.side = code->width * scale;
    try {
        bitmap.bytes.assign(BmpHeaderSize + *pixelBytes, 255);
    } catch (const std::bad_alloc &) {
        return {SymbolStatus::NoMemory, 0, {}};
    }
    putBmpHeader(bitmap.bytes.data(), bitmap.side, -bitmap.side,
                 static_cast<std::uint32_t>(*pixelBytes));
    paintModules(*code, scale, bmpRowBytes(std::uint64_t(bitmap.side)),
                 bitmap.bytes.data() + BmpHeaderSize);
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
