// orvane-qr-make: makes QR Code pictures from text, for scripts and batch work.

#include "base/UserError.h"
#include "cli/Batch.h"
#include "cli/Options.h"
#include "cli/Picture.h"
#include "cli/Version.h"
#include "files/FileRead.h"
#include "symbol/SymbolRaster.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const char Help[] =
    "\n"
    "Encodes TEXT (or, without it, standard input) as a QR Code symbol and writes\n"
    "it to FILE, in the format its name asks for, or to standard output with -o -.\n"
    "\n"
    "  -o FILE|-        the picture: .png, .svg, .pdf, .eps, .txt (UTF-8 for a\n"
    "                   terminal), .bmp or .jpg; - is standard output\n"
    "  --format F       png, svg, pdf, eps, utf8, bmp or jpg, whatever the name\n"
    "  --scale N        pixels a module (default 8); for svg, pdf and eps the\n"
    "                   size at 96 dpi\n"
    "  --level L        error correction: L, M, Q or H (default H)\n"
    "  --margin N       quiet zone in modules (default 4; 0 for bmp and jpg)\n"
    "  --eci            mark the text as UTF-8 (ECI 26) for readers that guess\n"
    "  --fg COLOUR      dark modules, RRGGBB or RRGGBBAA (default 000000)\n"
    "  --bg COLOUR      light modules and quiet zone (default FFFFFF)\n"
    "  --dpi N          device pixels an inch (PNG pHYs; size of vector pictures)\n"
    "  --size LENGTH    the whole symbol's side: 30mm, 2.5cm, 1.5in, 72pt; PNG\n"
    "                   gets whole pixels a module at 300 dpi (or --dpi)\n"
    "  --invert         utf8: ink for light modules, for dark terminals\n"
    "  --symbol         bmp: the exact symbol raster, not the preview picture\n"
    "  --verify         read the picture back with a reader of its format and\n"
    "                   fail, writing nothing, unless readers take it for the text\n"
    "  --batch          one picture a line of standard input (or --input FILE);\n"
    "                   -o holds {n}, {n:WIDTH} (WIDTH 1 to 9) or {text}; a line\n"
    "                   whose file an earlier line wrote fails; a full disk stops\n"
    "                   the batch and names the first line not made\n"
    "  --input FILE     the lines for --batch: a file, a FIFO, /dev/stdin...\n"
    "  --version        show the version\n"
    "  --help           show this help\n"
    "\n"
    "--fg, --bg, --dpi and --size are for png, svg, pdf and eps. bmp and jpg give\n"
    "the desktop program's picture: the symbol after one trip through JPEG at\n"
    "quality 90. Input holding a NUL byte is encoded as 8-bit data. A file is\n"
    "replaced only once the new one is complete (but written in place, not\n"
    "atomically, where the folder takes no new file); a FIFO or a device\n"
    "(/dev/null) is written as it is. Exit status: 0 done, 1 the picture could not\n"
    "be made or written (the old file stays as it was), 2 a usage error.\n";

// At most one byte more than any symbol holds: a longer input is refused
// without being read on.
std::string readStandardInput()
{
    std::optional<std::string> text = Files::readUpTo(STDIN_FILENO, Symbol::MaxTextBytes + 1);
    if (!text)
        throw Base::UserError("Cannot read standard input");
    if (text->size() > Symbol::MaxTextBytes)
        throw Base::UserError(Symbol::statusMessage(Symbol::SymbolStatus::TextTooLong));
    return std::move(*text);
}

int usage(const std::string &message)
{
    std::cerr << "orvane-qr-make: " << message << '\n' << Cli::Usage << '\n';
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    Cli::Options options;
    try {
        options = Cli::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Cli::UsageError &error) {
        return usage(error.what());
    }
    if (options.help) {
        std::cout << Cli::Usage << '\n' << Help;
        return 0;
    }
    if (options.version) {
        std::cout << "orvane-qr-make " << Cli::Version << '\n';
        return 0;
    }
    if (options.output == "-" && Cli::isBinary(options.format) && isatty(STDOUT_FILENO))
        return usage("standard output is a terminal: redirect it, or name a file with -o");
    try {
        if (options.batch)
            return Cli::runBatch(options) == 0 ? 0 : 1;
        const std::string text = options.text ? *options.text : readStandardInput();
        Cli::makePicture(options, text,
                         options.output == "-" ? std::nullopt
                                               : std::optional<std::string>(options.output));
    } catch (const std::bad_alloc &) {
        std::cerr << "orvane-qr-make: " << Symbol::statusMessage(Symbol::SymbolStatus::NoMemory)
                  << '\n';
        return 1;
    } catch (const std::exception &error) {
        std::cerr << "orvane-qr-make: " << Cli::failureText(error) << '\n';
        return 1;
    }
    return 0;
}
