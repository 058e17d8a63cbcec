#include "cli/Picture.h"

#include "base/FileError.h"
#include "base/StrToInt.h"
#include "base/UserError.h"
#include "cli/ReadBack.h"
#include "export/Eps.h"
#include "export/Pdf.h"
#include "export/Png.h"
#include "export/Svg.h"
#include "export/Text.h"
#include "files/SafeFile.h"
#include "symbol/GreyJpeg.h"
#include "symbol/JpegCodec.h"
#include "symbol/PictureFile.h"
#include "symbol/PreviewPipeline.h"
#include "symbol/SymbolBitmap.h"

#include <cerrno>

#include <unistd.h>

namespace Cli {

namespace {

/// Where the picture goes: a file, replaced in one step or (a FIFO, a
/// device) written as it is, or standard output.
class Destination
{
public:
    Destination(const std::optional<std::string> &file, std::uint64_t size)
    {
        // A FIFO named with -o waits for its reader, as cp does.
        if (file)
            m_file.emplace(*file, size, "Cannot create file " + *file,
                           Files::WriteOptions{Files::Naming::Chosen, false, true, true});
    }

    void write(const std::uint8_t *data, std::size_t size)
    {
        if (m_file) {
            m_file->write(data, size);
            return;
        }
        while (size > 0) {
            const ssize_t n = ::write(STDOUT_FILENO, data, size);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw Base::FileError("Cannot write to standard output", "-", n < 0 ? errno : EIO);
            data += n;
            size -= std::size_t(n);
        }
    }

    void commit()
    {
        if (m_file)
            m_file->commit();
    }

private:
    std::optional<Files::SafeFile> m_file;
};

Symbol::Encoding encodingOf(const Options &options)
{
    return {options.level, options.eci, options.margin};
}

std::vector<std::uint8_t> bytesOf(const std::string &text)
{
    return {text.begin(), text.end()};
}

} // namespace

std::string failureText(const std::exception &error)
{
    const auto *file = dynamic_cast<const Base::FileError *>(&error);
    return file ? file->described() : error.what();
}

Symbol::SymbolRaster rasterFor(const Options &options, std::string_view data)
{
    const int scale = Base::strToInt(options.scaleText);
    switch (options.format) {
    case Format::Png:
        if (options.appearance.sizeMm) {
            const Symbol::SymbolRaster probe(data, 1, encodingOf(options));
            if (probe.status() != Symbol::SymbolStatus::Ok)
                return probe;
            Symbol::SymbolRaster sized(
                data, Export::pngScale(options.appearance, probe.modules(), scale),
                encodingOf(options));
            if (sized.status() == Symbol::SymbolStatus::PictureTooLarge)
                throw Base::UserError("The size is too large for a PNG picture at "
                                         + Export::decimal(options.appearance.dpi.value_or(300), 2)
                                         + " dpi: give a smaller size or a lower --dpi.");
            return sized;
        }
        return {data, scale, encodingOf(options)};
    case Format::Bmp:
    case Format::Jpeg:
        return {data, scale, encodingOf(options)};
    case Format::Svg:
    case Format::Pdf:
    case Format::Eps:
    case Format::Utf8:
        break;
    }
    // Drawn, not painted: the scale gives only the size (see Export::moduleMm),
    // and the formats have limits of their own.
    return {data, 1, encodingOf(options)};
}

std::vector<std::uint8_t> pictureBytes(const Options &options, const Symbol::SymbolRaster &raster)
{
    const int scale = Base::strToInt(options.scaleText);
    switch (options.format) {
    case Format::Png:
        return Export::pngOf(raster, options.appearance);
    case Format::Svg:
        return bytesOf(Export::svgOf(raster, options.appearance, scale));
    case Format::Pdf:
        return Export::pdfOf(raster, options.appearance, scale);
    case Format::Eps:
        return Export::epsOf(raster, options.appearance, scale);
    case Format::Utf8:
        return bytesOf(Export::textOf(raster, options.invert));
    case Format::Bmp:
    case Format::Jpeg:
        break;
    }
    std::vector<std::uint8_t> bytes;
    const auto append = [&bytes](const std::uint8_t *data, std::size_t size) {
        bytes.insert(bytes.end(), data, data + size);
    };
    if (options.symbol) {
        Symbol::emitSymbolBitmap(raster, append);
        return bytes;
    }
    Symbol::RgbImage preview;
    const Symbol::SymbolStatus status = Symbol::makePreviewImage(raster, preview);
    if (status != Symbol::SymbolStatus::Ok)
        throw Base::UserError(Symbol::statusMessage(status));
    if (options.format == Format::Bmp) {
        Symbol::emitBmp(preview, append);
        return bytes;
    }
    if (auto memoised = Symbol::encodeGreyJpeg(preview))
        return std::move(*memoised);
    return Symbol::encodeJpeg(Symbol::PixelRows::of(preview));
}

void makePicture(const Options &options, const std::string &text,
                 const std::optional<std::string> &output)
{
    if (options.eci && !isUtf8(text))
        throw Base::UserError("--eci marks the text as UTF-8, and this input is not UTF-8.");
    const Symbol::SymbolRaster raster = rasterFor(options, text);
    if (raster.status() != Symbol::SymbolStatus::Ok)
        throw Base::UserError(Symbol::statusMessage(raster.status()));

    // The largest pictures, the raw raster and the BMP, go straight into
    // their files row by row unless they have to be read back first.
    if (options.symbol && !options.verify) {
        Destination destination(output, Symbol::symbolBitmapSize(raster));
        Symbol::emitSymbolBitmap(raster, [&](const std::uint8_t *data, std::size_t size) {
            destination.write(data, size);
        });
        destination.commit();
        return;
    }
    if (options.format == Format::Bmp && !options.verify) {
        Symbol::RgbImage preview;
        const Symbol::SymbolStatus status = Symbol::makePreviewImage(raster, preview);
        if (status != Symbol::SymbolStatus::Ok)
            throw Base::UserError(Symbol::statusMessage(status));
        Destination destination(output, Symbol::bmpFileSize(preview));
        Symbol::emitBmp(preview, [&](const std::uint8_t *data, std::size_t size) {
            destination.write(data, size);
        });
        destination.commit();
        return;
    }
    const std::vector<std::uint8_t> bytes = pictureBytes(options, raster);
    if (options.verify)
        verifyPicture(options, raster, bytes, text);
    Destination destination(output, bytes.size());
    destination.write(bytes.data(), bytes.size());
    destination.commit();
}

} // namespace Cli
