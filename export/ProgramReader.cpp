#include "export/ProgramReader.h"

#include "base/UserError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace Export {

namespace {

/// How long a reader may take over one picture before it is given up.
constexpr int TimeLimitSeconds = 120;

struct Reader
{
    const char *program; ///< looked up on PATH
    const char *package; ///< the Debian package that has it
    const char *format;
};

class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

[[noreturn]] void fail(const Reader &reader, const std::string &why)
{
    throw Base::UserError(std::string(reader.program) + " could not read the " + reader.format
                          + " picture: " + why);
}

// `fd` moved above the standard three: with one of those closed in this
// process, a new descriptor may be 0, 1 or 2, and the child's three would
// then overwrite one another as they are set up.
int aboveStandard(const Reader &reader, int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    ::close(fd);
    if (moved < 0)
        fail(reader, std::strerror(error));
    return moved;
}

// A file of its own in memory, never in a folder, read from the start.
int memoryFile(const Reader &reader, const std::vector<std::uint8_t> &bytes)
{
    const int fd = aboveStandard(reader, memfd_create("orvane-qr-make", MFD_CLOEXEC));
    if (fd < 0)
        fail(reader, std::strerror(errno));
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = errno;
            ::close(fd);
            fail(reader, std::strerror(error));
        }
        done += std::size_t(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

// The first line of what the program said on standard error.
std::string firstLine(int fd)
{
    char text[256] = {};
    ::lseek(fd, 0, SEEK_SET);
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    std::string line(text, n > 0 ? std::size_t(n) : 0);
    line = line.substr(0, line.find('\n'));
    return line.empty() ? "it gave no reason" : line;
}

pid_t start(const Reader &reader, const std::vector<std::string> &arguments, int in, int out,
            int err)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    // The child starts with the default for a closed pipe, whatever ours is.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // A group of its own, so that what it starts in turn goes with it when
    // it has to be stopped.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    const int error =
        posix_spawnp(&pid, reader.program, &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error == ENOENT) {
        throw Base::UserError(std::string("--verify of ") + reader.format + " needs "
                              + reader.program + ", which is not installed: install "
                              + reader.package + ".");
    }
    if (error != 0)
        throw Base::UserError(std::string("Cannot run ") + reader.program + ": "
                              + std::strerror(error));
    return pid;
}

int waitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// What the program writes on standard output, at most `limit` bytes; empty
// with `overflow` set when it writes more, or `late` when time runs out.
std::string collect(int fd, std::size_t limit, bool &overflow, bool &late)
{
    std::string out;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(TimeLimitSeconds);
    char buffer[64 * 1024];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            late = true;
            return {};
        }
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, int(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            continue; // the deadline is checked above
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return out;
        if (out.size() + std::size_t(n) > limit) {
            overflow = true;
            return {};
        }
        out.append(buffer, std::size_t(n));
    }
}

GreyImage render(const Reader &reader, const std::vector<std::string> &arguments,
                 const std::vector<std::uint8_t> &file, int side)
{
    const Fd in(memoryFile(reader, file));
    const Fd err(aboveStandard(reader, memfd_create("orvane-qr-make-messages", MFD_CLOEXEC)));
    int pipeEnds[2];
    if (err.get() < 0 || ::pipe2(pipeEnds, O_CLOEXEC) != 0)
        fail(reader, std::strerror(errno));
    const Fd out(pipeEnds[0]);
    Fd outChild(pipeEnds[1]);
    outChild.reset(aboveStandard(reader, outChild.release()));
    const pid_t pid = start(reader, arguments, in.get(), outChild.get(), err.get());
    outChild.reset(); // the end of output is when the child's copy closes
    bool overflow = false, late = false;
    const std::string pgm =
        collect(out.get(), std::size_t(side) * std::size_t(side) + 4096, overflow, late);
    if (overflow || late)
        ::kill(-pid, SIGKILL); // the group: the child is not yet waited for, so it is still its id
    const int status = waitFor(pid);
    if (late)
        fail(reader, "it took more than " + std::to_string(TimeLimitSeconds) + " seconds");
    if (overflow)
        fail(reader, "it gave more than a picture of the size asked for");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(reader, firstLine(err.get()));
    std::optional<GreyImage> image = greyOfPgm(pgm, side);
    if (!image)
        fail(reader, "it gave no grey picture of " + std::to_string(side) + " x "
                         + std::to_string(side) + " pixels");
    return std::move(*image);
}

} // namespace

std::optional<GreyImage> greyOfPgm(std::string_view pgm, int side)
{
    if (pgm.substr(0, 2) != "P5")
        return std::nullopt;
    std::size_t at = 2;
    // The header's characters as netpbm reads them: a comment, from "#"
    // through the next CR or LF, is one line break; -1 at the end.
    const auto next = [&]() -> int {
        if (at >= pgm.size())
            return -1;
        const char c = pgm[at++];
        if (c != '#')
            return static_cast<unsigned char>(c);
        while (at < pgm.size() && pgm[at] != '\n' && pgm[at] != '\r')
            ++at;
        return at < pgm.size() ? pgm[at++] : -1;
    };
    // Blanks, then digits; the character that ends them goes with them, so
    // that after the largest value exactly one (or one comment) comes before
    // the pixels.
    const auto number = [&]() -> long {
        int c = next();
        while (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            c = next();
        if (c < '0' || c > '9')
            return -1;
        long value = 0;
        for (; c >= '0' && c <= '9'; c = next()) {
            value = value * 10 + (c - '0');
            if (value > 65535)
                return -1;
        }
        return value;
    };
    const long width = number(), height = number(), maximum = number();
    const std::size_t pixels = std::size_t(side) * std::size_t(side);
    if (width != side || height != side || maximum != 255 || pgm.size() - at < pixels)
        return std::nullopt;
    GreyImage image{side, side, {}};
    const auto first = pgm.begin() + std::ptrdiff_t(at);
    image.pixels.assign(first, first + std::ptrdiff_t(pixels));
    return image;
}

GreyImage readPdf(const std::vector<std::uint8_t> &pdf, int side)
{
    const std::string pixels = std::to_string(side);
    return render({"pdftoppm", "poppler-utils", "PDF"},
                  {"pdftoppm", "-gray", "-f", "1", "-l", "1", "-singlefile", "-scale-to-x", pixels,
                   "-scale-to-y", pixels, "-"},
                  pdf, side);
}

GreyImage readEps(const std::vector<std::uint8_t> &eps, int side)
{
    const std::string pixels = std::to_string(side);
    // PostScript's own printing goes to standard error, not into the picture.
    // Colours become grey as luma (UseFastColor), as readers and the other
    // formats' readers take them, not through colour management, which makes
    // pure red 129 where readers see 76.
    return render({"gs", "ghostscript", "EPS"},
                  {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dUseFastColor=true",
                   "-sDEVICE=pgmraw", "-g" + pixels + "x" + pixels, "-dEPSFitPage",
                   "-sOutputFile=-", "-sstdout=%stderr", "-"},
                  eps, side);
}

} // namespace Export
