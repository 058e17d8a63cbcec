// orvane-qr-make: makes a QR Code picture from text, for scripts and batch work.

#include "files/SafeFile.h"
#include "symbol/PictureFile.h"
#include "symbol/PreviewPipeline.h"
#include "symbol/SymbolBitmap.h"
#include "toolkit/StrToInt.h"
#include "toolkit/UserError.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

const char Usage[] = "usage: orvane-qr-make [--scale N] [--symbol] -o FILE [TEXT]";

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

struct Options
{
    std::string scaleText = "8";
    bool symbol = false;
    std::string output;
    std::optional<std::string> text;
};

struct UsageError
{
    std::string message;
};

Options parseArguments(int argc, char **argv)
{
    Options options;
    bool haveOutput = false;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](const char *name) {
            if (i + 1 >= argc)
                throw UsageError{std::string(name) + " needs a value"};
            return std::string(argv[++i]);
        };
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && arg == "--scale") {
            options.scaleText = value("--scale");
        } else if (!optionsEnd && arg.rfind("--scale=", 0) == 0) {
            options.scaleText = arg.substr(8);
        } else if (!optionsEnd && arg == "--symbol") {
            options.symbol = true;
        } else if (!optionsEnd && arg == "-o") {
            options.output = value("-o");
            haveOutput = true;
        } else if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"unknown option " + arg};
        } else if (options.text) {
            throw UsageError{"only one TEXT may be given"};
        } else {
            options.text = arg;
        }
    }
    if (!haveOutput || options.output.empty())
        throw UsageError{"-o FILE is required"};
    return options;
}

std::string readStandardInput()
{
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (text.find('\0') != std::string::npos)
        throw Toolkit::UserError(Symbol::statusMessage(Symbol::SymbolStatus::TextHasNul));
    return text;
}

void run(const Options &options)
{
    const int scale = Toolkit::strToInt(options.scaleText);
    if (!options.symbol && !Symbol::pictureFormatFor(options.output))
        throw Toolkit::UserError("Pictures can be saved only as .bmp or .jpg files.");
    const std::string text = options.text ? *options.text : readStandardInput();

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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << Usage << '\n' << Help;
            return 0;
        }
    }
    Options options;
    try {
        options = parseArguments(argc, argv);
    } catch (const UsageError &error) {
        std::cerr << "orvane-qr-make: " << error.message << '\n' << Usage << '\n';
        return 2;
    }
    try {
        run(options);
    } catch (const std::exception &error) {
        // "NULL returned" from the encoder has no line break of its own.
        std::fflush(stdout);
        std::cerr << "orvane-qr-make: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
