#include "symbol/PictureFile.h"

#include "symbol/BmpHeader.h"
#include "symbol/JpegCodec.h"
#include "files/SafeFile.h"
#include "toolkit/UserError.h"

namespace Symbol {

std::optional<PictureFormat> pictureFormatFor(std::string_view fileName)
{
    if (fileName.size() < 4)
        return std::nullopt;
    std::string tail(fileName.substr(fileName.size() - 4));
    for (char &c : tail) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (tail == ".BMP")
        return PictureFormat::Bmp;
    if (tail == ".JPG")
        return PictureFormat::Jpeg;
    return std::nullopt;
}

std::vector<std::uint8_t> encodeBmp(const RgbImage &image)
{
    const std::size_t rowBytes = bmpRowBytes(std::uint64_t(image.width));
    const std::size_t pixelBytes = rowBytes * std::size_t(image.height);
    std::vector<std::uint8_t> bytes(BmpHeaderSize + pixelBytes, 0);
    putBmpHeader(bytes.data(), image.width, image.height, static_cast<std::uint32_t>(pixelBytes));
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t *source = image.row(y);
        std::uint8_t *target = bytes.data() + BmpHeaderSize
                               + std::size_t(image.height - 1 - y) * rowBytes;
        for (int x = 0; x < image.width; ++x) {
            target[3 * x] = source[3 * x + 2];
            target[3 * x + 1] = source[3 * x + 1];
            target[3 * x + 2] = source[3 * x];
        }
    }
    return bytes;
}

void savePicture(const RgbImage &image, const std::string &fileName)
{
    if (image.isNull())
        throw Toolkit::UserError("There is no picture to save.");
    const std::optional<PictureFormat> format = pictureFormatFor(fileName);
    if (!format)
        throw Toolkit::UserError("Pictures can be saved only as .bmp or .jpg files.");
    const std::vector<std::uint8_t> bytes =
        *format == PictureFormat::Bmp ? encodeBmp(image) : encodeJpeg(PixelRows::of(image));
    Files::SafeFile file(fileName, bytes.size(), "Cannot create file " + fileName);
    file.write(bytes.data(), bytes.size());
    file.commit();
}

} // namespace Symbol
