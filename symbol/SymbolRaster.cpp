#include "symbol/SymbolRaster.h"

#include "symbol/BmpHeader.h"

#include <qrencode.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace Symbol {

namespace {

using Code = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

QRecLevel levelOf(Level level)
{
    switch (level) {
    case Level::L:
        return QR_ECLEVEL_L;
    case Level::M:
        return QR_ECLEVEL_M;
    case Level::Q:
        return QR_ECLEVEL_Q;
    case Level::H:
        break;
    }
    return QR_ECLEVEL_H;
}

Code encode(std::string_view data, const Encoding &encoding)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
    const int size = int(data.size());
    if (!encoding.eci && data.find('\0') != std::string_view::npos) {
        // The string encoder would stop at the NUL: all of it as 8-bit data.
        return Code(QRcode_encodeData(size, bytes, 0, levelOf(encoding.level)), &QRcode_free);
    }
    if (!encoding.eci) {
        // The 8-bit hint keeps UTF-8 bytes in byte mode; the encoder still
        // picks numeric and alphanumeric segments for runs of digits and
        // capitals.
        return Code(QRcode_encodeString(std::string(data).c_str(), 0, levelOf(encoding.level),
                                        QR_MODE_8, 1),
                    &QRcode_free);
    }
    std::unique_ptr<QRinput, decltype(&QRinput_free)> input(
        QRinput_new2(0, levelOf(encoding.level)), &QRinput_free);
    if (!input || QRinput_appendECIheader(input.get(), 26) != 0
        || (size > 0 && QRinput_append(input.get(), QR_MODE_8, size, bytes) != 0)) {
        return Code(nullptr, &QRcode_free);
    }
    if (size == 0) {
        errno = EINVAL;
        return Code(nullptr, &QRcode_free);
    }
    return Code(QRcode_encodeInput(input.get()), &QRcode_free);
}

} // namespace

std::optional<std::uint64_t> symbolPixelBytes(int modules, int scale)
{
    if (modules < 1 || scale < 1)
        return std::nullopt;
    // Every size of the file goes into 32-bit header fields, so no side of
    // 65536 pixels or more can fit (three bytes a pixel). Comparing by
    // division first keeps every product far below 64 bits.
    if (scale > MaxSymbolSide / modules)
        return std::nullopt;
    const std::uint64_t side = std::uint64_t(modules) * std::uint64_t(scale);
    const std::uint64_t pixelBytes = bmpRowBytes(side) * side;
    if (pixelBytes > 0xFFFFFFFFu - BmpHeaderSize)
        return std::nullopt;
    return pixelBytes;
}

void reportNullReturned()
{
    std::fputs("NULL returned", stdout);
    std::fflush(stdout);
}

SymbolRaster::SymbolRaster(const char *text, int scale, const Encoding &encoding)
    : SymbolRaster(std::string_view(text, strnlen(text, MaxTextBytes + 1)), scale, encoding)
{
}

SymbolRaster::SymbolRaster(std::string_view data, int scale, const Encoding &encoding)
{
    errno = 0;
    // No symbol holds more; the encoder is spared the work of finding out.
    const bool tooLong = data.size() > MaxTextBytes;
    const Code code = tooLong ? Code(nullptr, &QRcode_free) : encode(data, encoding);
    if (!code) {
        const int reason = errno;
        m_encoderFailed = true;
        if (data.empty())
            m_status = SymbolStatus::EmptyText;
        else
            m_status = reason == ENOMEM && !tooLong ? SymbolStatus::NoMemory
                                                    : SymbolStatus::TextTooLong;
        return;
    }
    if (scale < 1) {
        m_status = SymbolStatus::ScaleBelowOne;
        return;
    }
    const int margin = std::max(0, encoding.margin);
    const int modules = code->width + 2 * margin;
    if (!symbolPixelBytes(modules, scale)) {
        m_status = SymbolStatus::PictureTooLarge;
        return;
    }
    m_version = code->version;
    m_modules = modules;
    m_scale = scale;
    m_dark.assign(std::size_t(modules) * modules, 0);
    // Only bit 0 tells dark from light; the other bits are the encoder's own
    // markings.
    for (int y = 0; y < code->width; ++y) {
        const unsigned char *row = code->data + std::size_t(y) * code->width;
        std::uint8_t *target = &m_dark[std::size_t(y + margin) * modules + margin];
        for (int x = 0; x < code->width; ++x)
            target[x] = row[x] & 1;
    }
}

SymbolRaster SymbolRaster::withModuleFlipped(int x, int y) const
{
    SymbolRaster copy = *this;
    std::uint8_t &module = copy.m_dark.at(std::size_t(y) * m_modules + x);
    module = !module;
    return copy;
}

std::size_t SymbolRaster::rowBytes() const
{
    return bmpRowBytes(std::uint64_t(side()));
}

void SymbolRaster::paintModuleRow(int moduleRow, std::uint8_t *row) const
{
    std::memset(row, 255, rowBytes());
    const std::size_t blockBytes = std::size_t(m_scale) * 3;
    for (int x = 0; x < m_modules; ++x) {
        if (isDark(x, moduleRow))
            std::memset(row + std::size_t(x) * blockBytes, 0, blockBytes);
    }
}

namespace {

/// Sets the bits of pixels [from, to).
void setBits(std::uint8_t *row, int from, int to)
{
    while (from < to && from % 8 != 0) {
        row[from / 8] |= std::uint8_t(0x80 >> (from % 8));
        ++from;
    }
    if (to - from >= 8) {
        std::memset(row + from / 8, 0xFF, std::size_t((to - from) / 8));
        from += (to - from) / 8 * 8;
    }
    for (; from < to; ++from)
        row[from / 8] |= std::uint8_t(0x80 >> (from % 8));
}

} // namespace

void SymbolRaster::paintBitRow(int moduleRow, std::uint8_t *bits, int pixels) const
{
    std::memset(bits, 0, std::size_t(pixels) / 8);
    for (int x = 0; x < m_modules; ++x) {
        if (isDark(x, moduleRow))
            setBits(bits, x * m_scale, (x + 1) * m_scale);
    }
    if (isDark(m_modules - 1, moduleRow))
        setBits(bits, side(), pixels);
}

} // namespace Symbol
