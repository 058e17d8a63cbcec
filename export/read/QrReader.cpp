// Finds a QR or Micro QR symbol in a grey picture with ZXing. The picture is first placed on a
// white margin so that a symbol touching its edge still has a quiet zone. The result carries the
// raw bytes, the text and the sequence fields.
#define ZX_USE_UTF8 1
#include "export/read/Readers.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Export {

std::optional<QrRead> qrCodeIn(const std::uint8_t *grey, int width, int height)
{
    if (width < 1 || height < 1)
        return std::nullopt;
    // The margin is the larger of 16 pixels and a twentieth of the width: 400 pixels wide gives
    // 20.
    const int border = std::max(16, width / 20);
    const int w = width + 2 * border;
    const int h = height + 2 * border;
    std::vector<std::uint8_t> padded(std::size_t(w) * std::size_t(h), 255);
    for (int y = 0; y < height; ++y)
        std::memcpy(&padded[std::size_t(y + border) * std::size_t(w) + std::size_t(border)],
                    grey + std::size_t(y) * std::size_t(width), std::size_t(width));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::MicroQRCode);
    hints.setTryHarder(true);
    const ZXing::Result result =
        ZXing::ReadBarcode({padded.data(), w, h, ZXing::ImageFormat::Lum}, hints);
    if (!result.isValid())
        return std::nullopt;
    const ZXing::ByteArray &bytes = result.bytes();
    return QrRead{std::string(bytes.begin(), bytes.end()), result.text(), result.sequenceSize(),
                  result.sequenceIndex(), result.sequenceId()};
}

} // namespace Export
