#include "cli/ReadBack.h"

#include "export/Png.h"
#include "export/Svg.h"
#include "export/Text.h"
#include "export/Vector.h"
#include "symbol/JpegCodec.h"
#include "symbol/SymbolRaster.h"

#include <ZXing/ReadBarcode.h>

#include <cstring>

namespace Cli {

namespace {

constexpr int PixelsPerModule = 4;

// Grey pixels read by ZXing, on a white border of their own (a picture
// without a quiet zone reads like one on paper).
std::optional<std::string> decode(const std::vector<std::uint8_t> &grey, int width, int height)
{
    if (grey.empty() || width < 1 || height < 1)
        return std::nullopt;
    const int border = std::max(16, width / 20);
    const int w = width + 2 * border;
    const int h = height + 2 * border;
    std::vector<std::uint8_t> padded(std::size_t(w) * h, 255);
    for (int y = 0; y < height; ++y)
        std::memcpy(&padded[std::size_t(y + border) * w + border], &grey[std::size_t(y) * width],
                    std::size_t(width));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::Result result =
        ZXing::ReadBarcode({padded.data(), w, h, ZXing::ImageFormat::Lum}, hints);
    if (!result.isValid())
        return std::nullopt;
    const ZXing::ByteArray &bytes = result.bytes();
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> greyOfRgb(const std::uint8_t *rgb, std::size_t pixels, int step)
{
    std::vector<std::uint8_t> grey(pixels);
    for (std::size_t i = 0; i < pixels; ++i)
        grey[i] = rgb[i * step + 1];
    return grey;
}

// A 24-bit BMP of ours, either row order.
std::vector<std::uint8_t> greyOfBmp(const std::vector<std::uint8_t> &b, int &width, int &height)
{
    const auto get32 = [&b](std::size_t at) {
        return std::int32_t(std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8
                            | std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24);
    };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        return {};
    width = get32(18);
    const int stored = get32(22);
    height = stored < 0 ? -stored : stored;
    const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    if (width < 1 || b.size() < 54 + stride * height)
        return {};
    std::vector<std::uint8_t> grey(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *row = &b[54 + stride * std::size_t(stored < 0 ? y : height - 1 - y)];
        for (int x = 0; x < width; ++x)
            grey[std::size_t(y) * width + x] = row[3 * x + 1];
    }
    return grey;
}

} // namespace

std::optional<std::string> readBack(const Options &options, const Symbol::SymbolRaster &raster,
                                    const std::vector<std::uint8_t> &bytes)
{
    int width = 0, height = 0;
    switch (options.format) {
    case Format::Png: {
        const auto grey = Export::greyOfPng(bytes, width, height);
        return decode(grey, width, height);
    }
    case Format::Bmp: {
        const auto grey = greyOfBmp(bytes, width, height);
        return decode(grey, width, height);
    }
    case Format::Jpeg: {
        const Symbol::RgbImage image = Symbol::decodeJpeg(bytes.data(), bytes.size());
        return decode(greyOfRgb(image.pixels.data(), std::size_t(image.width) * image.height, 3),
                      image.width, image.height);
    }
    case Format::Svg: {
        const auto grey =
            Export::greyOfSvg(std::string(bytes.begin(), bytes.end()), PixelsPerModule, width);
        return grey ? decode(*grey, width, width) : std::nullopt;
    }
    case Format::Utf8: {
        const auto grey = Export::greyOfText(std::string(bytes.begin(), bytes.end()),
                                             options.invert, PixelsPerModule, width);
        return grey ? decode(*grey, width, width) : std::nullopt;
    }
    case Format::Pdf:
    case Format::Eps: {
        const int side = raster.modules() * PixelsPerModule;
        return decode(Export::greyOfDrawing(raster, options.appearance, PixelsPerModule), side,
                      side);
    }
    }
    return std::nullopt;
}

} // namespace Cli
