#include "cli/Picture.h"

#include "cli/ReadBack.h"
#include "export/Png.h"
#include "export/Svg.h"
#include "export/Text.h"
#include "export/Vector.h"
#include "files/FileError.h"
#include "files/SafeFile.h"
#include "symbol/GreyJpeg.h"
#include "symbol/JpegCodec.h"
#include "symbol/PictureFile.h"
#include "symbol/PreviewPipeline.h"
#include "symbol/SymbolBitmap.h"
#include "toolkit/StrToInt.h"
#include "toolkit/UserError.h"

#include <cerrno>
#include <cmath>
#include <functional>

#include <unistd.h>

namespace Cli {

namespace {

using Writer = std::function<void(const std::uint8_t *, std::size_t)>;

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
                throw Files::FileError("Cannot write to standard output", "-", n < 0 ? errno : EIO);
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

// The scale: the option's, or for a raster picture of a given size, the
// whole device pixels a module that fit it at the dpi.
int scaleFor(const Options &options, const std::string &text)
{
    const int scale = Toolkit::strToInt(options.scaleText);
    if (options.format != Format::Png || !options.appearance.sizeMm)
        return scale;
    const Symbol::SymbolRaster probe(text.c_str(), 1, encodingOf(options));
    if (probe.status() != Symbol::SymbolStatus::Ok)
        return scale; // the real raster says why
    const double pixels = *options.appearance.sizeMm / 25.4 * options.appearance.dpi.value_or(96)
                          / probe.modules();
    if (pixels < 1)
        throw Toolkit::UserError("The size is too small: a module would be under one pixel at "
                                 "this dpi.");
    return int(std::floor(pixels));
}

std::string shown(const std::string &text)
{
    std::string out;
    for (unsigned char c : text.substr(0, 200))
        out += c < 0x20 ? std::string("\\x") + "0123456789abcdef"[c >> 4] + "0123456789abcdef"[c & 15]
                        : std::string(1, char(c));
    return out + (text.size() > 200 ? "..." : "");
}

void check(const Options &options, const Symbol::SymbolRaster &raster,
           const std::vector<std::uint8_t> &bytes, const std::string &text)
{
    const std::optional<std::string> back = readBack(options, raster, bytes);
    if (!back)
        throw Toolkit::UserError("verification failed: no symbol could be read back");
    if (*back != text)
        throw Toolkit::UserError("verification failed: read back \"" + shown(*back) + "\"");
}

std::vector<std::uint8_t> bytesOf(const std::string &text)
{
    return {text.begin(), text.end()};
}

} // namespace

std::string failureText(const std::exception &error)
{
    const auto *file = dynamic_cast<const Files::FileError *>(&error);
    return file ? file->described() : error.what();
}

void makePicture(const Options &options, const std::string &text,
                 const std::optional<std::string> &output)
{
    // The encoder takes a C string: a NUL, from standard input or a batch
    // line, would silently cut the text short.
    if (text.find('\0') != std::string::npos)
        throw Toolkit::UserError(Symbol::statusMessage(Symbol::SymbolStatus::TextHasNul));
    const Symbol::SymbolRaster raster(text.c_str(), scaleFor(options, text), encodingOf(options));
    if (raster.status() != Symbol::SymbolStatus::Ok)
        throw Toolkit::UserError(Symbol::statusMessage(raster.status()));

    // The raw raster, the largest of all, goes straight into its file row by
    // row unless it has to be read back first.
    if (options.symbol && !options.verify) {
        Destination destination(output, Symbol::symbolBitmapSize(raster));
        Symbol::emitSymbolBitmap(raster, [&](const std::uint8_t *data, std::size_t size) {
            destination.write(data, size);
        });
        destination.commit();
        return;
    }
    Symbol::RgbImage preview;
    const bool previewFormat = !options.symbol
                               && (options.format == Format::Bmp || options.format == Format::Jpeg);
    if (previewFormat) {
        const Symbol::SymbolStatus status = Symbol::makePreviewImage(raster, preview);
        if (status != Symbol::SymbolStatus::Ok)
            throw Toolkit::UserError(Symbol::statusMessage(status));
        if (options.format == Format::Bmp && !options.verify) {
            Destination destination(output, Symbol::bmpFileSize(preview));
            Symbol::emitBmp(preview, [&](const std::uint8_t *data, std::size_t size) {
                destination.write(data, size);
            });
            destination.commit();
            return;
        }
    }
    std::vector<std::uint8_t> bytes;
    const Writer append = [&bytes](const std::uint8_t *data, std::size_t size) {
        bytes.insert(bytes.end(), data, data + size);
    };
    switch (options.format) {
    case Format::Png:
        bytes = Export::pngOf(raster, options.appearance);
        break;
    case Format::Svg:
        bytes = bytesOf(Export::svgOf(raster, options.appearance));
        break;
    case Format::Pdf:
    case Format::Eps:
        bytes = Export::vectorOf(raster, options.appearance,
                                 options.format == Format::Pdf ? Export::VectorKind::Pdf
                                                               : Export::VectorKind::Eps);
        break;
    case Format::Utf8:
        bytes = bytesOf(Export::textOf(raster, options.invert));
        break;
    case Format::Bmp:
        if (options.symbol)
            Symbol::emitSymbolBitmap(raster, append);
        else
            Symbol::emitBmp(preview, append);
        break;
    case Format::Jpeg:
        if (auto memoised = Symbol::encodeGreyJpeg(preview))
            bytes = std::move(*memoised);
        else
            bytes = Symbol::encodeJpeg(Symbol::PixelRows::of(preview));
        break;
    }
    if (options.verify)
        check(options, raster, bytes, text);
    Destination destination(output, bytes.size());
    destination.write(bytes.data(), bytes.size());
    destination.commit();
}

} // namespace Cli
