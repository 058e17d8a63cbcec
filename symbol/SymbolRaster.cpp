#include "symbol/SymbolRaster.h"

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
    if (encoding.part.count > 0) {
        const StructuredAppend &part = encoding.part;
        // The header's three bytes as the encoder takes them: the count, the
        // symbol's number from 1, the parity.
        const unsigned char header[3] = {static_cast<unsigned char>(part.count),
                                         static_cast<unsigned char>(part.index + 1),
                                         part.parity};
        if (encoding.micro || size == 0 || part.count > MaxSequenceSymbols || part.index < 0
            || part.index >= part.count) {
            errno = EINVAL;
            return Code(nullptr, &QRcode_free);
        }
        std::unique_ptr<QRinput, decltype(&QRinput_free)> input(
            QRinput_new2(encoding.version, levelOf(encoding.level)), &QRinput_free);
        if (!input || QRinput_append(input.get(), QR_MODE_STRUCTURE, 3, header) != 0
            || (encoding.eci && QRinput_appendECIheader(input.get(), 26) != 0)
            || QRinput_append(input.get(), QR_MODE_8, size, bytes) != 0)
            return Code(nullptr, &QRcode_free);
        return Code(QRcode_encodeInput(input.get()), &QRcode_free);
    }
    if (encoding.micro) {
        // Tried from the version asked for (M1 if none) up to M4.
        if (encoding.eci) {
            errno = EINVAL;
            return Code(nullptr, &QRcode_free);
        }
        if (data.find('\0') != std::string_view::npos)
            return Code(QRcode_encodeDataMQR(size, bytes, encoding.version,
                                             levelOf(encoding.level)),
                        &QRcode_free);
        return Code(QRcode_encodeStringMQR(std::string(data).c_str(), encoding.version,
                                           levelOf(encoding.level), QR_MODE_8, 1),
                    &QRcode_free);
    }
    if (!encoding.eci && data.find('\0') != std::string_view::npos) {
        // The string encoder would stop at the NUL: all of it as 8-bit data.
        return Code(QRcode_encodeData(size, bytes, encoding.version, levelOf(encoding.level)),
                    &QRcode_free);
    }
    if (!encoding.eci) {
        // The 8-bit hint keeps UTF-8 bytes in byte mode; the encoder still
        // picks numeric and alphanumeric segments for runs of digits and
        // capitals.
        return Code(QRcode_encodeString(std::string(data).c_str(), encoding.version,
                                        levelOf(encoding.level), QR_MODE_8, 1),
                    &QRcode_free);
    }
    std::unique_ptr<QRinput, decltype(&QRinput_free)> input(
        QRinput_new2(encoding.version, levelOf(encoding.level)), &QRinput_free);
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
    // A BMP file: 54 bytes of headers, then rows of three bytes a pixel
    // padded to a multiple of four.
    const std::uint64_t pixelBytes = (side * 3 + 3) / 4 * 4 * side;
    if (pixelBytes > 0xFFFFFFFFu - 54)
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
    const int margin = std::max(0, encoding.margin);
    m_version = code->version;
    m_part = encoding.part;
    m_matrix = ModuleMatrix(code->width + 2 * margin);
    // Only bit 0 tells dark from light; the other bits are the encoder's own
    // markings.
    for (int y = 0; y < code->width; ++y) {
        const unsigned char *row = code->data + std::size_t(y) * std::size_t(code->width);
        for (int x = 0; x < code->width; ++x)
            m_matrix.set(x + margin, y + margin, row[x] & 1);
    }
    setScale(scale);
}

SymbolRaster::SymbolRaster(ModuleMatrix matrix, int scale)
    : m_matrix(std::move(matrix))
{
    setScale(scale);
}

void SymbolRaster::setScale(int scale)
{
    if (scale < 1) {
        m_status = SymbolStatus::ScaleBelowOne;
    } else if (!symbolPixelBytes(modules(), scale)) {
        m_status = SymbolStatus::PictureTooLarge;
    } else {
        m_scale = scale;
        return;
    }
    // No picture: nothing of the symbol is kept.
    m_matrix = ModuleMatrix();
    m_version = 0;
    m_part = {};
}

SymbolRaster SymbolRaster::withModuleFlipped(int x, int y) const
{
    SymbolRaster copy = *this;
    copy.m_matrix.set(x, y, !isDark(x, y));
    return copy;
}

SymbolRaster SymbolRaster::withLightSquare(int first, int side) const
{
    SymbolRaster copy = *this;
    for (int y = first; y < first + side; ++y)
        for (int x = first; x < first + side; ++x)
            copy.m_matrix.set(x, y, false);
    return copy;
}

} // namespace Symbol
