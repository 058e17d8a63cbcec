// Provides helpers for tests that read pictures back. readQr pads an RGB image with white and
// decodes a QR Code from it with ZXing, and the BMP and JPEG decoders turn file bytes into an
// RgbImage. decodePictureFile chooses between the two decoders by the file's first two bytes.
#define ZX_USE_UTF8 1
#include "tests/common/QrReader.h"

#include "symbol/JpegCodec.h"

#include <ZXing/ReadBarcode.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace TestSupport {

std::optional<std::string> readQr(const Symbol::RgbImage &image)
{
    const int margin = 16;
    const int width = image.width + 2 * margin;
    const int height = image.height + 2 * margin;
    // The buffer starts all white, and each image row is copied into its middle, leaving 16 pixels
    // of white on every side. Row y lands at byte ((y + 16) * width + 16) * 3.
    std::vector<std::uint8_t> padded(std::size_t(width) * height * 3, 255);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&padded[(std::size_t(y + margin) * width + margin) * 3], image.row(y),
                    image.rowBytes());
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::Result result =
        ZXing::ReadBarcode({padded.data(), width, height, ZXing::ImageFormat::RGB}, hints);
    // An invalid result gives nullopt. Otherwise the raw data bytes are returned as they are.
    if (!result.isValid())
        return std::nullopt;
    const ZXing::ByteArray &bytes = result.bytes();
    return std::string(bytes.begin(), bytes.end());
}

// Reads four little-endian bytes, the order BMP headers use. The value is assembled as unsigned
// and then converted, so a negative height comes out negative.
static std::int32_t get32(const std::vector<unsigned char> &b, std::size_t at)
{
    return std::int32_t(std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8
                        | std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24);
}

Symbol::RgbImage decodeBmpFile(const std::vector<unsigned char> &bytes)
{
    // Needs at least the 54 header bytes, the "BM" signature, and 24 bits per pixel in the low
    // byte at offset 28.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || bytes[28] != 24)
        throw std::runtime_error("not a 24-bit BMP file");
    const std::int32_t offset = get32(bytes, 10);
    const std::int32_t width = get32(bytes, 18);
    const std::int32_t height = get32(bytes, 22);
    // A negative height marks a top-down file, and rows is the line count in either case.
    const int rows = height < 0 ? -height : height;
    // Stored rows are padded to a multiple of 4 bytes. For example, a width of 3 pixels gives 9
    // bytes, rounded up to 12.
    const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    if (bytes.size() < offset + stride * rows)
        throw std::runtime_error("BMP file too short");
    Symbol::RgbImage image{width, rows, Symbol::PixelBuffer(std::size_t(width) * rows * 3)};
    for (int y = 0; y < rows; ++y) {
        // A bottom-up file stores the top row last.
        const int stored = height < 0 ? y : rows - 1 - y;
        const unsigned char *source = &bytes[offset + stride * stored];
        for (int x = 0; x < width; ++x) {
            // BMP pixels are stored blue, green, red, so the bytes are reversed into RGB order.
            image.pixels[(std::size_t(y) * width + x) * 3] = source[3 * x + 2];
            image.pixels[(std::size_t(y) * width + x) * 3 + 1] = source[3 * x + 1];
            image.pixels[(std::size_t(y) * width + x) * 3 + 2] = source[3 * x];
        }
    }
    return image;
}

Symbol::RgbImage decodeJpegFile(const std::vector<unsigned char> &bytes)
{
    return Symbol::decodeJpeg(bytes.data(), bytes.size());
}

} // namespace TestSupport

namespace TestSupport {

Symbol::RgbImage decodePictureFile(const std::vector<unsigned char> &bytes)
{
    // "BM" identifies a BMP file, and FF D8 is the JPEG start-of-image marker.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return decodeBmpFile(bytes);
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return decodeJpegFile(bytes);
    throw std::runtime_error("neither a BMP nor a JPEG file");
}

} // namespace TestSupport
