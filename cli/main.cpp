// orvane-qr-make: makes a QR Code picture from text, for scripts and batch work.

#include "cli/Options.h"
#include "files/SafeFile.h"
#include "symbol/PictureFile.h"
#include "symbol/PreviewPipeline.h"
#include "symbol/SymbolBitmap.h"
#include "symbol/SymbolRaster.h"
#include "toolkit/StrToInt.h"
#include "toolkit/UserError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const char Help[] =
    "\n"
    "Encodes TEXT (or, without it, all of standard input as UTF-8) as a QR Code\n"
    "symbol at error-correction level H and writes it to FILE.\n"
    "\n"
    "  --scale N   pixels per module edge (default 8)\n"
    "  --symbol    write the exact symbol raster as a 24-bit BMP file instead of\n"
    "              the preview picture\n"
    "  -o FILE     the picture to write; without --symbol its name must end in\n"
    "              .bmp or .jpg, which decides the format\n"
    "  --help      show this help\n";

// At most one byte more than any symbol holds: a longer input is refused
// without being read on.
std::string readStandardInput()
{
    std::string text(Symbol::MaxTextBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(STDIN_FILENO, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Toolkit::UserError("Cannot read standard input");
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    if (got > Symbol::MaxTextBytes)
        throw Toolkit::UserError(Symbol::statusMessage(Symbol::SymbolStatus::TextTooLong));
    text.resize(got);
    if (text.find('\0') != std::string::npos)
        throw Toolkit::UserError(Symbol::statusMessage(Symbol::SymbolStatus::TextHasNul));
    return text;
}

void run(const Cli::Options &options)
{
    const int scale = Toolkit::strToInt(options.scaleText);
    if (!options.symbol && !Symbol::pictureFormatFor(options.output))
        throw Toolkit::UserError("Pictures can be saved only as .bmp or .jpg files.");
    const std::string text = options.text ? *options.text : readStandardInput();
    if (text.size() > Symbol::MaxTextBytes)
        throw Toolkit::UserError(Symbol::statusMessage(Symbol::SymbolStatus::TextTooLong));

    if (options.symbol) {
        // Straight into the file, row by row: the picture is never held whole.
        const Symbol::SymbolRaster raster(text.c_str(), scale);
        if (raster.status() != Symbol::SymbolStatus::Ok)
            throw Toolkit::UserError(Symbol::statusMessage(raster.status()));
        Files::SafeFile file(options.output, Symbol::symbolBitmapSize(raster),
                             "Cannot create file " + options.output);
        Symbol::emitSymbolBitmap(raster, [&file](const std::uint8_t *data, std::size_t size) {
            file.write(data, size);
        });
        file.commit();
        return;
    }
    Symbol::RgbImage picture;
    const Symbol::SymbolStatus status = Symbol::makePreviewImage(text.c_str(), scale, picture);
    if (status != Symbol::SymbolStatus::Ok)
        throw Toolkit::UserError(Symbol::statusMessage(status));
    Symbol::savePicture(picture, options.output);
}

} // namespace

int main(int argc, char **argv)
{
    Cli::Options options;
    try {
        options = Cli::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Cli::UsageError &error) {
        std::cerr << "orvane-qr-make: " << error.what() << '\n' << Cli::Usage << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << Cli::Usage << '\n' << Help;
        return 0;
    }
    try {
        run(options);
    } catch (const std::bad_alloc &) {
        std::fflush(stdout);
        std::cerr << "orvane-qr-make: "
                  << Symbol::statusMessage(Symbol::SymbolStatus::NoMemory) << '\n';
        return 1;
    } catch (const std::exception &error) {
        // "NULL returned" from the encoder has no line break of its own.
        std::fflush(stdout);
        std::cerr << "orvane-qr-make: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
