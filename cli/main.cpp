// orvane-qr-make: makes QR Code pictures from text, for scripts and batch work.

#include "base/FileError.h"
#include "cli/Batch.h"
#include "cli/OptionTable.h"
#include "cli/Options.h"
#include "cli/Picture.h"
#include "cli/ReadModuleLoader.h"
#include "cli/Sequence.h"
#include "cli/Version.h"
#include "files/FileRead.h"
#include "files/UniqueFd.h"
#include "symbol/SymbolRaster.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A standard descriptor left closed would be taken by the next file opened
// (the batch's own pipe, a folder of a name) and read or written as the
// user's: each is held by one that can be neither read nor written.
void holdClosedStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            (void)!open("/dev/null", O_PATH); // the lowest free descriptor: fd
    }
}

// The text from standard input or, with --input, from a file (a FIFO, a
// device): at most one byte more than the symbols hold is read (`most`), and
// a longer input is refused without being read on (/dev/zero too).
std::string readText(const std::optional<std::string> &file, std::size_t most)
{
    Files::UniqueFd opened;
    if (file) {
        opened.reset(::open(file->c_str(), O_RDONLY | O_CLOEXEC));
        if (!opened)
            throw Base::FileError("Cannot open file " + *file, *file, errno);
    }
    std::optional<std::string> text = Files::readUpTo(file ? opened.get() : STDIN_FILENO, most + 1);
    if (!text)
        throw file ? Base::FileError("Cannot read file " + *file, *file, errno)
                   : Base::FileError("Cannot read standard input", "-", errno);
    if (text->size() > most && (file || most > Symbol::MaxTextBytes))
        throw Base::UserError(std::string(file ? "The file " + *file : "Standard input")
                              + " holds more than " + std::to_string(most) + " bytes, more than "
                              + (most > Symbol::MaxTextBytes
                                     ? std::to_string(Symbol::MaxSequenceSymbols)
                                           + " QR Code symbols hold."
                                     : std::string("any QR Code symbol holds.")));
    if (text->size() > most)
        throw Base::UserError(Symbol::statusMessage(Symbol::SymbolStatus::TextTooLong));
    return std::move(*text);
}

// Whether the picture would go to a terminal, by standard output or by a name
// that leads to one (/dev/stdout, /dev/tty, /dev/pts/N): a binary picture there
// is a screenful of noise that can leave the terminal in a state of its own.
bool goesToATerminal(const std::string &output)
{
    if (output == "-")
        return isatty(STDOUT_FILENO);
    struct stat status;
    if (stat(output.c_str(), &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    const int fd = open(output.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false; // the write says why
    const bool terminal = isatty(fd);
    close(fd);
    return terminal;
}

// Through stdio rather than iostreams, whose locale set-up every run would
// pay for before main.
void print(std::FILE *stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

int usage(const std::string &message)
{
    print(stderr, "orvane-qr-make: " + message + '\n' + Cli::Usage + '\n');
    return 2;
}

int failure(std::string_view message)
{
    print(stderr, "orvane-qr-make: " + std::string(message) + '\n');
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    holdClosedStandardDescriptors();
    Cli::Options options;
    try {
        options = Cli::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Cli::UsageError &error) {
        return usage(error.what());
    }
    if (options.help) {
        print(stdout, Cli::helpText());
        return 0;
    }
    if (options.version) {
        print(stdout, std::string("orvane-qr-make ") + Cli::Version + '\n');
        return 0;
    }
    if (!options.batch && options.format->binary && goesToATerminal(options.output)) {
        return usage(options.output == "-"
                         ? "standard output is a terminal: redirect it, or name a file with -o"
                         : options.output + " is a terminal: name a file with -o");
    }
    // The readers of --verify (ZXing, librsvg over cairo, libpng's reader)
    // are a module of their own, loaded only by a run that reads back.
    Export::useReadModule(Cli::loadedReadModule);
    try {
        // Loaded now, so that a run that cannot verify fails before it makes
        // anything; a logo is always read back (and an SVG one drawn by the
        // readers' librsvg).
        if (options.verify || options.logoFile)
            Export::readModule();
        Cli::loadLogo(options);
        if (options.batch)
            return Cli::runBatch(options) == 0 ? 0 : 1;
        // A sequence holds up to 16 symbols' worth.
        const std::size_t most =
            Symbol::MaxTextBytes * std::size_t(options.split != 0 ? Symbol::MaxSequenceSymbols : 1);
        const std::string text = options.text ? *options.text : readText(options.input, most);
        if (options.split != 0) {
            Cli::makeSequence(options, text);
            return 0;
        }
        Cli::makePicture(options, text,
                         options.output == "-" ? std::nullopt
                                               : std::optional<std::string>(options.output));
    } catch (const std::bad_alloc &) {
        return failure(Symbol::statusMessage(Symbol::SymbolStatus::NoMemory));
    } catch (const std::exception &error) {
        return failure(Cli::failureText(error));
    }
    return 0;
}
