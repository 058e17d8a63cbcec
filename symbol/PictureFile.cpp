#include "symbol/PictureFile.h"

#include "symbol/BmpHeader.h"
#include "symbol/JpegCodec.h"
#include "toolkit/UserError.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    writeFileAtomically(fileName, *format == PictureFormat::Bmp
                                      ? encodeBmp(image)
                                      : encodeJpeg(PixelRows::of(image)));
}

void writeFileAtomically(const std::string &fileName, const std::vector<std::uint8_t> &bytes)
{
    const auto fail = [&fileName]() {
        return Toolkit::UserError("Cannot create file " + fileName);
    };
    std::string tempName = fileName + ".XXXXXX";
    const int fd = mkstemp(tempName.data());
    if (fd < 0)
        throw fail();
    // mkstemp creates the file for its owner only; give it the permissions a
    // plain create would.
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    // Reserving the blocks first finds a full disk before anything is
    // written, and spares the file system the delayed allocation that it
    // would otherwise force when the file replaces the old one.
    if (ok && !bytes.empty()) {
        const int reserved = posix_fallocate(fd, 0, off_t(bytes.size()));
        ok = reserved != ENOSPC && reserved != EFBIG;
    }
    std::size_t written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            written += std::size_t(n);
    }
    ok = (close(fd) == 0) && ok;
    if (!ok || std::rename(tempName.c_str(), fileName.c_str()) != 0) {
        std::remove(tempName.c_str());
        throw fail();
    }
}

} // namespace Symbol
