// orvane-qr-make: makes QR Code pictures from text, for scripts and batch work.

#include "base/FileError.h"
#include "cli/Batch.h"
#include "cli/OptionTable.h"
#include "cli/Options.h"
#include "cli/Picture.h"
#include "cli/Version.h"
#include "files/FileRead.h"
#include "symbol/SymbolRaster.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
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

// At most one byte more than any symbol holds: a longer input is refused
// without being read on.
std::string readStandardInput()
{
    std::optional<std::string> text = Files::readUpTo(STDIN_FILENO, Symbol::MaxTextBytes + 1);
    if (!text)
        throw Base::FileError("Cannot read standard input", "-", errno);
    if (text->size() > Symbol::MaxTextBytes)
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

int usage(const std::string &message)
{
    std::cerr << "orvane-qr-make: " << message << '\n' << Cli::Usage << '\n';
    return 2;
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
        std::cout << Cli::helpText();
        return 0;
    }
    if (options.version) {
        std::cout << "orvane-qr-make " << Cli::Version << '\n';
        return 0;
    }
    if (!options.batch && options.format->binary && goesToATerminal(options.output)) {
        return usage(options.output == "-"
                         ? "standard output is a terminal: redirect it, or name a file with -o"
                         : options.output + " is a terminal: name a file with -o");
    }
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
