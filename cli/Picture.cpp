#include "cli/Picture.h"

#include "base/FileError.h"
#include "base/UserError.h"
#include "cli/ReadBack.h"
#include "export/BytesSink.h"
#include "export/FileSink.h"

#include <cerrno>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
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

Symbol::Encoding encodingOf(const Options &options, const Symbol::StructuredAppend &part = {})
{
    return {options.level, options.eci, options.margin, options.symVersion, options.micro, part};
}

Export::LogoPad padOf(const Options &options, const Symbol::SymbolRaster &raster)
{
    return options.logo ? Export::logoPad(raster.modules(), options.margin, options.logoSize,
                                          options.logoRing)
                        : Export::LogoPad{};
}

Export::PictureRequest requestOf(const Options &options, const Symbol::SymbolRaster &raster)
{
    return {raster,         options.appearance,      options.scale,
            options.invert, options.symbol,          options.logo.get(),
            padOf(options, raster)};
}

// Reads a picture with a logo back, and then once more with the pad a
// module wider on every side (short of the finder, timing and format
// patterns): a logo that ZXing only just reads past may be one that less
// forgiving readers (zbarimg) do not.
void verifyLogoPicture(const Options &options, const Symbol::SymbolRaster &raster,
                       const std::vector<std::uint8_t> &bytes, const std::string &text)
{
    verifyPicture(options, raster, bytes, text);
    Options wider = options;
    wider.logoRing = 1;
    const Symbol::SymbolRaster widerRaster = rasterFor(wider, text);
    try {
        verifyPicture(wider, widerRaster, pictureBytes(wider, widerRaster), text);
    } catch (const Base::UserError &) {
        throw VerificationFailure("it reads back only just (not with the pad a module wider)");
    }
}

// Reads a picture with a logo back; when it does not read, finds the
// largest logo size that does, by trying each smaller pad.
void verifyWithLogo(const Options &options, const Symbol::SymbolRaster &raster,
                    const std::vector<std::uint8_t> &bytes, const std::string &text)
{
    try {
        verifyLogoPicture(options, raster, bytes, text);
        return;
    } catch (const VerificationFailure &failure) {
        // (A reader that could not run says so as it is.)
        Options smaller = options;
        int lastSide = padOf(options, raster).side;
        std::string advice = "no smaller logo reads back either";
        for (smaller.logoSize = options.logoSize - 1; smaller.logoSize >= 1; --smaller.logoSize) {
            try {
                const Symbol::SymbolRaster tried = rasterFor(smaller, text);
                const int side = padOf(smaller, tried).side;
                if (side == lastSide)
                    continue;
                lastSide = side;
                verifyLogoPicture(smaller, tried, pictureBytes(smaller, tried), text);
                advice = "at --logo-size " + std::to_string(smaller.logoSize) + " it reads back";
                break;
            } catch (const Base::UserError &) {
                // too small for a pad, or does not read either
            }
        }
        if (options.level != Symbol::Level::H)
            advice += ", or raise --level";
        throw Base::UserError(std::string(failure.what()) + " with the logo at "
                              + std::to_string(options.logoSize) + " % of the side; " + advice);
    }
}

// The longest run of `fill` (a digit, a capital, or NUL for 8-bit data) a
// symbol of exactly `version` holds with the options' level and ECI, as the
// encoder finds it.
std::size_t held(const Options &options, int version, char fill)
{
    Symbol::Encoding encoding = encodingOf(options);
    encoding.version = version;
    std::size_t most = 0, tooMany = Symbol::MaxTextBytes + 1;
    while (tooMany - most > 1) {
        const std::size_t middle = most + (tooMany - most) / 2;
        const Symbol::SymbolRaster raster(std::string(middle, fill), 1, encoding);
        const bool fits =
            raster.status() == Symbol::SymbolStatus::Ok && raster.version() == version;
        (fits ? most : tooMany) = middle;
    }
    return most;
}

std::string versionName(const Options &options, int version)
{
    return std::string(options.micro ? "M" : "").append(std::to_string(version));
}

// What a symbol of `version` holds at the options' level: "at most 41
// digits, 25 alphanumeric characters or 17 bytes" (M1 holds digits only, M2
// no bytes).
std::string capacityText(const Options &options, int version)
{
    std::vector<std::string> parts;
    const std::pair<char, const char *> kinds[] = {
        {'1', " digits"}, {'A', " alphanumeric characters"}, {'\0', " bytes"}};
    for (const auto &[fill, unit] : kinds)
        if (const std::size_t most = held(options, version, fill); most > 0)
            parts.push_back(std::to_string(most) + unit);
    std::string text = "at most";
    for (std::size_t i = 0; i < parts.size(); ++i)
        text.append(i == 0 ? " " : i + 1 == parts.size() ? " or " : ", ").append(parts[i]);
    return text;
}

std::string symbolName(const Options &options)
{
    return options.micro ? "Micro QR " : "version ";
}

// A text no Micro QR symbol holds says what the largest holds.
void checkMicroFits(const Options &options, const Symbol::SymbolRaster &raster)
{
    if (options.micro && raster.status() == Symbol::SymbolStatus::TextTooLong)
        throw Base::UserError(std::string("the text does not fit a Micro QR symbol at level ")
                              + levelName(options.level) + ": M4 holds "
                              + capacityText(options, 4));
}

} // namespace

namespace {

// With --strict-version, refuses a raster of another version than the one
// asked for, or of a text no symbol holds, naming what that one holds at the
// level and the version the text needs. A raster refused for another reason
// (a picture too large) is left to say that reason.
void checkVersion(const Options &options, const Symbol::SymbolRaster &raster)
{
    const bool fitsNone = raster.status() == Symbol::SymbolStatus::TextTooLong;
    if (!fitsNone && raster.status() != Symbol::SymbolStatus::Ok)
        return;
    if (!options.strictVersion || (!fitsNone && raster.version() == options.symVersion))
        return;
    const std::string level(1, levelName(options.level));
    throw Base::UserError("the text does not fit a " + symbolName(options)
                          + versionName(options, options.symVersion) + " symbol at level "
                          + level + ", which holds " + capacityText(options, options.symVersion)
                          + (fitsNone ? std::string("; no ")
                                            + (options.micro ? "Micro QR symbol" : "version")
                                            + " holds it at level " + level
                                      : "; it needs " + std::string(options.micro ? "" : "version ")
                                            + versionName(options, raster.version()))
                          + " (--strict-version)");
}

} // namespace

bool fitsOneSymbol(const Options &options, std::string_view data,
                   const Symbol::StructuredAppend &part)
{
    const Symbol::SymbolRaster raster(data, 1, encodingOf(options, part));
    return raster.status() == Symbol::SymbolStatus::Ok
           && (!options.strictVersion || raster.version() == options.symVersion);
}

void writePictures(const std::vector<std::string> &files,
                   const std::function<void(std::size_t, Export::PictureSink &)> &write)
{
    std::vector<std::unique_ptr<Destination>> destinations;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto destination = std::make_unique<Destination>(files[i]);
        write(i, *destination);
        // A FIFO or a device is written as it is, and its reader may read it
        // to the end before opening the next: it has its picture at once.
        struct stat status = {};
        if (stat(files[i].c_str(), &status) == 0 && !S_ISREG(status.st_mode))
            destination->commit();
        else
            destinations.push_back(std::move(destination));
    }
    for (const std::unique_ptr<Destination> &destination : destinations)
        destination->commit();
}

std::string failureText(const std::exception &error)
{
    const auto *file = dynamic_cast<const Base::FileError *>(&error);
    return file ? file->described() : error.what();
}

Symbol::SymbolRaster rasterFor(const Options &options, std::string_view data,
                               const Symbol::StructuredAppend &part)
{
    Symbol::SymbolRaster raster = options.format->raster(data, encodingOf(options, part),
                                                         options.appearance, options.scale);
    if (!options.logo || raster.status() != Symbol::SymbolStatus::Ok)
        return raster;
    const Export::LogoPad pad = padOf(options, raster);
    return raster.withLightSquare(pad.first, pad.side);
}

void writePicture(const Options &options, const Symbol::SymbolRaster &raster,
                  Export::PictureSink &sink)
{
    options.format->write(requestOf(options, raster), sink);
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
    checkVersion(options, raster);
    checkMicroFits(options, raster);
    if (raster.status() != Symbol::SymbolStatus::Ok)
        throw Base::UserError(Symbol::statusMessage(raster.status()));

    Destination destination(output);
    if (options.verify || options.logo) {
        // Read back before anything is written; a logo is always read back.
        const std::vector<std::uint8_t> bytes = pictureBytes(options, raster);
        if (options.logo)
            verifyWithLogo(options, raster, bytes, text);
        else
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
