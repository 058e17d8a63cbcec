/*
 * Chooses a picture format from the file name and writes the picture through Files::SafeFile,
 * committing only after every byte is written. BMP output is produced row by row through a
 * callback, so the same code fills a vector or streams into a file. JPEG output comes from the
 * memoised grey encoder where it applies, otherwise from encodeJpeg, and is written in one piece.
 */
#include "symbol/PictureFile.h"

#include "base/UserError.h"
#include "files/SafeFile.h"
#include "symbol/BmpHeader.h"
#include "symbol/GreyJpeg.h"
#include "symbol/JpegCodec.h"

namespace Symbol {

std::optional<PictureFormat> pictureFormatFor(std::string_view fileName)
{
    if (fileName.size() < 4)
        return std::nullopt;
    // Only ASCII letters are upper-cased, so "a.Jpg" matches ".JPG"; a ".jpeg" name has "jpeg" as
    // its last four characters and is refused.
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

std::uint64_t bmpFileSize(const RgbImage &image)
{
    // The sum is computed in 64 bits, so a large width times height does not overflow int.
    return BmpHeaderSize + bmpRowBytes(std::uint64_t(image.width)) * std::uint64_t(image.height);
}

void emitBmp(const RgbImage &image,
             const std::function<void(const std::uint8_t *, std::size_t)> &write)
{
    const std::size_t rowBytes = bmpRowBytes(std::uint64_t(image.width));
    std::uint8_t header[BmpHeaderSize];
    // The header is given the size of the pixel data alone: the file size minus the header.
    putBmpHeader(header, image.width, image.height,
                 static_cast<std::uint32_t>(bmpFileSize(image) - BmpHeaderSize));
    write(header, BmpHeaderSize);
    // One row at a time, bottom row first, blue-green-red, padded with zeros.
    std::vector<std::uint8_t> row(rowBytes, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::uint8_t *source = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            // The source is red-green-blue, and BMP stores blue-green-red. The padding bytes past
            // 3 * width are never written, so they stay zero for every row.
            row[3 * x] = source[3 * x + 2];
            row[3 * x + 1] = source[3 * x + 1];
            row[3 * x + 2] = source[3 * x];
        }
        write(row.data(), row.size());
    }
}

std::vector<std::uint8_t> encodeBmp(const RgbImage &image)
{
    std::vector<std::uint8_t> bytes;
    // Reserving the exact file size lets the vector fill without reallocating.
    bytes.reserve(bmpFileSize(image));
    emitBmp(image, [&bytes](const std::uint8_t *data, std::size_t size) {
        bytes.insert(bytes.end(), data, data + size);
    });
    return bytes;
}

void savePicture(const RgbImage &image, const std::string &fileName)
{
    if (image.isNull())
        throw Base::UserError("There is no picture to save.");
    const std::optional<PictureFormat> format = pictureFormatFor(fileName);
    if (!format)
        throw Base::UserError("Pictures can be saved only as .bmp or .jpg files.");
    const std::string failure = "Cannot create file " + fileName;
    if (*format == PictureFormat::Bmp) {
        // Streamed into the file: the picture is never held twice.
        Files::SafeFile file(fileName, bmpFileSize(image), failure);
        emitBmp(image, [&file](const std::uint8_t *data, std::size_t size) {
            file.write(data, size);
        });
        // The file is committed only after every row has been written.
        file.commit();
        return;
    }
    // A preview is grey and made of few distinct blocks: its coefficients are
    // memoised, with the same bytes as a result.
    std::optional<std::vector<std::uint8_t>> memoised = encodeGreyJpeg(image);
    // encodeGreyJpeg returns nullopt for a picture that is not grey or whose blocks are mostly
    // distinct, and encodeJpeg runs then; by GreyJpeg's contract, either path yields the same
    // bytes.
    const std::vector<std::uint8_t> jpeg =
        memoised ? std::move(*memoised) : encodeJpeg(PixelRows::of(image));
    Files::SafeFile file(fileName, jpeg.size(), failure);
    file.write(jpeg.data(), jpeg.size());
    file.commit();
}

} // namespace Symbol
