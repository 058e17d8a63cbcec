#include "symbol/SymbolRaster.h"

#include "symbol/BmpHeader.h"

#include <qrencode.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Symbol {

struct SymbolRaster::Code
{
    explicit Code(QRcode *code)
        : code(code)
    {
    }
    ~Code() { QRcode_free(code); }
    Code(const Code &) = delete;
    Code &operator=(const Code &) = delete;

    QRcode *code;
};

std::optional<std::uint64_t> symbolPixelBytes(int modules, int scale)
{
    if (modules < 1 || scale < 1)
        return std::nullopt;
    // Every size of the file goes into 32-bit header fields, so no side of
    // 65536 pixels or more can fit (three bytes a pixel). Comparing by
    // division first keeps every product below far below 64 bits.
    if (scale > MaxSymbolSide / modules)
        return std::nullopt;
    const std::uint64_t side = std::uint64_t(modules) * std::uint64_t(scale);
    const std::uint64_t pixelBytes = bmpRowBytes(side) * side;
    if (pixelBytes > 0xFFFFFFFFu - BmpHeaderSize)
        return std::nullopt;
    return pixelBytes;
}

SymbolRaster::SymbolRaster(const char *text, int scale)
{
    errno = 0;
    // No symbol holds more; the encoder is spared the work of finding out.
    const bool tooLong = strnlen(text, MaxTextBytes + 1) > MaxTextBytes;
    // The 8-bit hint keeps UTF-8 bytes in byte mode; the encoder still picks
    // numeric and alphanumeric segments for runs of digits and capitals.
    QRcode *code = tooLong ? nullptr : QRcode_encodeString(text, 0, QR_ECLEVEL_H, QR_MODE_8, 1);
    if (!code) {
        const int reason = errno;
        std::fputs("NULL returned", stdout);
        std::fflush(stdout);
        if (text[0] == '\0')
            m_status = SymbolStatus::EmptyText;
        else
            m_status = reason == ENOMEM && !tooLong ? SymbolStatus::NoMemory
                                                    : SymbolStatus::TextTooLong;
        return;
    }
    m_code = std::make_unique<Code>(code);
    if (scale < 1) {
        m_status = SymbolStatus::ScaleBelowOne;
        return;
    }
    if (!symbolPixelBytes(code->width, scale)) {
        m_status = SymbolStatus::PictureTooLarge;
        return;
    }
    m_modules = code->width;
    m_scale = scale;
}

SymbolRaster::~SymbolRaster() = default;
SymbolRaster::SymbolRaster(SymbolRaster &&) noexcept = default;
SymbolRaster &SymbolRaster::operator=(SymbolRaster &&) noexcept = default;

std::size_t SymbolRaster::rowBytes() const
{
    return bmpRowBytes(std::uint64_t(side()));
}

bool SymbolRaster::isDark(int x, int y) const
{
    return m_code->code->data[std::size_t(y) * m_modules + x] & 1;
}

void SymbolRaster::paintModuleRow(int moduleRow, std::uint8_t *row) const
{
    std::memset(row, 255, rowBytes());
    const std::size_t blockBytes = std::size_t(m_scale) * 3;
    // Only bit 0 tells dark from light; the other bits are the encoder's own
    // markings.
    const unsigned char *module = m_code->code->data + std::size_t(moduleRow) * m_modules;
    for (int x = 0; x < m_modules; ++x) {
        if (module[x] & 1)
            std::memset(row + std::size_t(x) * blockBytes, 0, blockBytes);
    }
}

} // namespace Symbol
