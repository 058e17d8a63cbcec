#define ZX_USE_UTF8 1
#include "cli/QrDecode.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstring>

namespace Cli {

std::optional<Decoded> decodeQr(const Export::GreyImage &image)
{
    if (image.width < 1 || image.height < 1)
        return std::nullopt;
    const int border = std::max(16, image.width / 20);
    const int w = image.width + 2 * border;
    const int h = image.height + 2 * border;
    std::vector<std::uint8_t> padded(std::size_t(w) * std::size_t(h), 255);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&padded[std::size_t(y + border) * std::size_t(w) + std::size_t(border)],
                    &image.pixels[std::size_t(y) * std::size_t(image.width)], std::size_t(image.width));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::Result result =
        ZXing::ReadBarcode({padded.data(), w, h, ZXing::ImageFormat::Lum}, hints);
    if (!result.isValid())
        return std::nullopt;
    const ZXing::ByteArray &bytes = result.bytes();
    return Decoded{std::string(bytes.begin(), bytes.end()), result.text()};
}

} // namespace Cli
