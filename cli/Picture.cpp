#include "cli/Picture.h"

#include "base/FileError.h"
#include "base/UserError.h"
#include "cli/ReadBack.h"
#include "export/BytesSink.h"
#include "export/FileSink.h"

#include <cerrno>

#include <unistd.h>

namespace Cli {

namespace {

/// Where the picture goes: a file, replaced in one step or (a FIFO, a
/// device) written as it is, or standard output.
class Destination : public Export::PictureSink
{
public:
    explicit Destination(const std::optional<std::string> &file)
    {
        // A FIFO named with -o waits for its reader, as cp does.
        if (file)
            m_file.emplace(*file, "Cannot create file " + *file,
                           Files::WriteOptions{Files::Naming::Chosen, false, true, true});
    }

    void begin(std::uint64_t size) override
    {
        if (m_file)
            m_file->begin(size);
    }

    void write(const std::uint8_t *data, std::size_t size) override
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
    std::optional<Export::FileSink> m_file;
};

Symbol::Encoding encodingOf(const Options &options)
{
    return {options.level, options.eci, options.margin, options.symVersion};
}

Export::PictureRequest requestOf(const Options &options, const Symbol::SymbolRaster &raster)
{
    return {raster, options.appearance, options.scale, options.invert, options.symbol};
}

char levelName(Symbol::Level level)
{
    return "LMQH"[int(level)];
}

// The most bytes of 8-bit data a symbol of exactly `version` holds with the
// options' level and ECI, as the encoder finds it.
std::size_t bytesHeld(const Options &options, int version)
{
    Symbol::Encoding encoding = encodingOf(options);
    encoding.version = version;
    std::size_t held = 0, tooMany = Symbol::MaxTextBytes + 1;
    while (tooMany - held > 1) {
        const std::size_t middle = held + (tooMany - held) / 2;
        const Symbol::SymbolRaster raster(std::string(middle, '\0'), 1, encoding);
        (raster.status() == Symbol::SymbolStatus::Ok && raster.version() == version ? held
                                                                                     : tooMany) =
            middle;
    }
    return held;
}

// With --strict-version, a symbol of another version is refused, naming
// what the one asked for holds.
void checkVersion(const Options &options, const Symbol::SymbolRaster &raster)
{
    if (!options.strictVersion || raster.version() == options.symVersion)
        return;
    const std::string version = std::to_string(options.symVersion);
    throw Base::UserError("the text does not fit a version " + version + " symbol at level "
                          + levelName(options.level) + ", which holds at most "
                          + std::to_string(bytesHeld(options, options.symVersion))
                          + " bytes of 8-bit data; it needs version "
                          + std::to_string(raster.version()) + " (--strict-version)");
}

} // namespace

std::string failureText(const std::exception &error)
{
    const auto *file = dynamic_cast<const Base::FileError *>(&error);
    return file ? file->described() : error.what();
}

Symbol::SymbolRaster rasterFor(const Options &options, std::string_view data)
{
    return options.format->raster(data, encodingOf(options), options.appearance, options.scale);
}

std::vector<std::uint8_t> pictureBytes(const Options &options, const Symbol::SymbolRaster &raster)
{
    Export::BytesSink bytes;
    options.format->write(requestOf(options, raster), bytes);
    return bytes.take();
}

void makePicture(const Options &options, const std::string &text,
                 const std::optional<std::string> &output)
{
    if (options.eci && !isUtf8(text))
        throw Base::UserError("--eci marks the text as UTF-8, and this input is not UTF-8.");
    const Symbol::SymbolRaster raster = rasterFor(options, text);
    if (raster.status() != Symbol::SymbolStatus::Ok)
        throw Base::UserError(Symbol::statusMessage(raster.status()));
    checkVersion(options, raster);

    Destination destination(output);
    if (options.verify) {
        // Read back before anything is written.
        const std::vector<std::uint8_t> bytes = pictureBytes(options, raster);
        verifyPicture(options, raster, bytes, text);
        destination.writeAll(bytes);
    } else {
        // The largest pictures, the raw raster and the BMP, go straight into
        // their files row by row.
        options.format->write(requestOf(options, raster), destination);
    }
    destination.commit();
}

} // namespace Cli
