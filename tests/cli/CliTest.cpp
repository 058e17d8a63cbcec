/*
 * Tests run the maker as a separate process in a temporary folder, giving it arguments, standard
 * input or a shell script through run and runScript, and check its exit code, its two output
 * streams and the files it leaves. Pictures are compared with images built in-process by the
 * preview and export code, or read back through a QR reader. A success exits with 0, a failure
 * with 1 and one prefixed line, and a usage error with 2 and the usage line. Most of the later
 * tests interrupt, refuse or fault-inject the writing of the output and check that an old file
 * survives and no ".oq" temporary is left. Tests needing root, strace or setfacl skip or drop
 * their cases without them.
 */
#include "export/Bmp.h"
#include "export/PictureFile.h"
#include "export/SymbolBitmap.h"
#include "symbol/PreviewPipeline.h"
#include "tests/cli/Maker.h"
#include "tests/common/AsNobody.h"
#include "tests/common/QrReader.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using TestSupport::readFileBytes;
using TestSupport::TempDir;
using TestSupport::Outcome;
using TestSupport::quoted;
using TestSupport::readText;
using TestSupport::run;
using TestSupport::runScript;
namespace fs = std::filesystem;

namespace {

bool empty(const TempDir &dir)
{
    // True only when the maker left nothing at all in the folder, not even a temporary file.
    return std::filesystem::is_empty(dir.path());
}

} // namespace

TEST(CliTest, WritesThePreviewPictureInTheFormatOfItsName)
{
    TempDir dir;
    Symbol::RgbImage expected;
    // The expected image is made in-process at scale 3, the same scale the maker is given.
    ASSERT_EQ(Symbol::makePreviewImage("orvane", 3, expected), Symbol::SymbolStatus::Ok);
    for (const char *name : {"a.bmp", "a.JPG"}) {
        SCOPED_TRACE(name);
        const Outcome outcome = run(dir, {"--scale", "3", "-o", name, "orvane"});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "");
        const std::vector<unsigned char> bytes = readFileBytes(dir.file(name));
        const bool bmp = Export::pictureFormatFor(name) == &Export::BmpFormat;
        // Only the BMP is compared byte for byte; the JPEG is checked by its first byte and by
        // reading its symbol back.
        if (bmp) {
            EXPECT_EQ(bytes, Export::encodeBmp(expected));
        }
        EXPECT_EQ(bytes.at(0), bmp ? 'B' : 0xFF); // the format the name asks for
        const Symbol::RgbImage back = TestSupport::decodePictureFile(bytes);
        EXPECT_EQ(TestSupport::readQr(back), "orvane");
    }
}

TEST(CliTest, SymbolOptionWritesTheExactRaster)
{
    TempDir dir;
    // The "$2" is a hexadecimal scale of 2. Standard input, including its final newline, is
    // encoded as it is.
    const Outcome outcome = run(dir, {"--symbol", "--scale=$2", "-o", "raw.out"}, "from stdin\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(readFileBytes(dir.file("raw.out")),
              Export::makeSymbolBitmap("from stdin\n", 2).bytes);
}

TEST(CliTest, StandardInputIsTakenByteForByte)
{
    TempDir dir;
    // Greek and Chinese UTF-8, a CRLF and a final newline must all come back unchanged.
    const std::string text = "Ελληνικά\r\n中文測試\n";
    const Outcome outcome = run(dir, {"-o", "in.bmp"}, text);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(TestSupport::readQr(TestSupport::decodeBmpFile(readFileBytes(dir.file("in.bmp")))),
              text);
}

TEST(CliTest, FailuresExitOneWithOneLineAndWriteNothing)
{
    TempDir dir;
    struct Case { std::vector<std::string> args; std::string input; std::string message; };
    // 1274 bytes of 'a' are one more than the 1273 that fit the largest symbol, the size the kill
    // test below uses. The same 7090 digits are refused whether they come as an argument or on
    // standard input.
    const Case cases[] = {
        {{"-o", "a.bmp", ""}, "", "There is no text to encode."},
        {{"-o", "a.bmp"}, "", "There is no text to encode."},
        {{"-o", "a.bmp", std::string(1274, 'a')}, "", "The text is too long for a QR Code symbol."},
        {{"-o", "a.bmp", std::string(7090, '1')}, "", "The text is too long for a QR Code symbol."},
        {{"-o", "a.bmp"}, std::string(7090, '1'), "The text is too long for a QR Code symbol."},
        {{"--scale", "1802", "-o", "a.bmp", "x"}, "",
         "The picture would be too large at this scale."},
        {{"-o", "no/such/folder/a.bmp", "x"}, "",
         "Cannot create file no/such/folder/a.bmp: No such file or directory"},
        {{"-o", "a.bmp"}, std::string(2954, '\0'), "The text is too long for a QR Code symbol."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome outcome = run(dir, c.args, c.input);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, "orvane-qr-make: " + c.message + "\n");
        // Each failure must leave the folder empty, so no partial picture or temporary file is
        // written.
        EXPECT_TRUE(empty(dir));
    }
}

TEST(CliTest, StandardInputThatCannotBeReadSaysWhy)
{
    TempDir dir;
    // A folder on standard input: it opens, and every read of it fails.
    const Outcome outcome = TestSupport::runScript(dir, "mkdir in; \"$MAKER\" -o a.png < in");
    EXPECT_EQ(outcome.exitCode, 1);
    // The message names standard input together with the system's reason.
    EXPECT_EQ(outcome.err, "orvane-qr-make: Cannot read standard input: Is a directory\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.png")));
}

TEST(CliTest, UsageErrorsExitTwoAndHelpPrintsUsage)
{
    TempDir dir;
    // Each of these is refused as usage. They include a missing -o or a missing option value, two
    // texts, an extension that names no format, "-" without --format, --batch with a plain name or
    // a text argument, --input without --batch, and "--=x".
    const std::vector<std::string> wrong[] = {
        {}, {"text"}, {"-o"}, {"--scale"}, {"--bogus", "-o", "a.bmp", "x"},
        {"-o", "a.bmp", "one", "two"}, {"-o", "a.gif", "x"}, {"-o", "noextension", "x"},
        {"-o", "-", "x"}, {"--format", "tiff", "-o", "-", "x"}, {"--level", "X", "-o", "a.png", "x"},
        {"--margin", "-1", "-o", "a.png", "x"}, {"--fg", "12345", "-o", "a.png", "x"},
        {"--size", "3 furlongs", "-o", "a.svg", "x"}, {"--dpi", "0", "-o", "a.png", "x"},
        {"--symbol", "-o", "a.png", "x"}, {"--fg", "FF0000", "-o", "a.jpg", "x"},
        {"--invert", "-o", "a.png", "x"}, {"--batch", "-o", "a.png"},
        {"--batch", "-o", "{n}.png", "text"}, {"--input", "in.txt", "-o", "a.png", "x"},
        {"--eci=yes", "-o", "a.png", "x"}, {"--scale", "0", "-o", "a.bmp", "x"},
        {"-o", "a.png", "--=x", "text"}, // names no option, and ends none
    };
    for (const std::vector<std::string> &args : wrong) {
        const Outcome outcome = run(dir, args);
        EXPECT_EQ(outcome.exitCode, 2) << outcome.err;
        EXPECT_NE(outcome.err.find("usage: orvane-qr-make [OPTIONS] -o FILE|- [TEXT]"),
                  std::string::npos);
        EXPECT_EQ(outcome.out, "");
    }
    const Outcome help = run(dir, {"--help"});
    // --help succeeds and must mention every option listed below.
    EXPECT_EQ(help.exitCode, 0);
    // rfind at position 0 tests that the output starts with the usage line.
    EXPECT_EQ(help.out.rfind("usage: orvane-qr-make", 0), 0u);
    for (const char *option : {"--format", "--level", "--margin", "--eci", "--fg", "--bg", "--dpi",
                               "--size", "--invert", "--symbol", "--verify", "--batch", "--input",
                               "--version", "--scale"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // --version prints the version and succeeds, even though the command gives -o without any
    // text.
    const Outcome version = run(dir, {"--version", "-o", "x"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("orvane-qr-make ") + ORVANE_VERSION + "\n");
    // None of the runs above, usage errors included, wrote anything.
    EXPECT_TRUE(empty(dir));
}

TEST(CliTest, OptionsThatWouldDoNothingOrMakeNoSenseAreRefusedByName)
{
    TempDir dir;
    // This is the reason given when a colour or size option is used with the utf8 format, which
    // .txt names.
    const std::string terminal =
        " does nothing for utf8: a terminal picture is in the terminal's own colours and "
        "character cells";
    const std::string scale = "--scale needs a whole number of 1 or more, not ";
    const struct { std::vector<std::string> args; std::string message; } cases[] = {
        {{"--fg", "FF0000", "-o", "a.txt"}, "--fg" + terminal},
        {{"--bg", "000000", "--format", "utf8", "-o", "-"}, "--bg" + terminal},
        {{"--size", "30mm", "-o", "a.txt"}, "--size" + terminal},
        {{"--dpi", "300", "-o", "a.txt"}, "--dpi" + terminal},
        {{"--fg", "FF0000", "-o", "a.jpg"},
         "--fg does nothing for jpg: the desktop program's picture is black on white, --scale "
         "pixels a module"},
        {{"--scale", "0", "-o", "a.png"}, scale + "'0'"},
        {{"--scale", "abc", "-o", "a.png"}, scale + "'abc'"},
        {{"--scale", "1e9", "-o", "a.svg"}, scale + "'1e9'"},
        {{"--scale", "", "-o", "a.pdf"}, scale + "''"},
        {{"--scale=-4", "--symbol", "-o", "a.bmp"}, scale + "'-4'"},
        {{"--scale", "2", "--size", "3cm", "-o", "a.png"},
         "--scale and --size both give the size: use one of them"},
        {{"--size", "3cm", "--dpi", "600", "-o", "a.svg"},
         "--dpi does nothing for svg with --size: a drawn picture has the size asked for at any "
         "dpi"},
        {{"--bg", "FFFFFF80", "-o", "a.eps"},
         "--bg is translucent, and EPS cannot show it: PostScript has no transparency (a wholly "
         "transparent --bg is left out)"},
        // The formats, named in the order they are listed everywhere.
        {{"--format", "tiff", "-o", "-"},
         "unknown format 'tiff' (png, svg, pdf, eps, utf8, ansi, bmp, jpg)"},
        {{"-o", "a.gif"},
         "cannot tell the format of 'a.gif': name it .png, .svg, .pdf, .eps, .txt, .ansi, .bmp or "
         ".jpg, or use --format"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = c.args;
        // A text is added to every case, so only the option combination is at fault.
        args.push_back("x");
        const Outcome outcome = run(dir, args);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.err, "orvane-qr-make: " + c.message
                                   + "\nusage: orvane-qr-make [OPTIONS] -o FILE|- [TEXT]\n");
    }
    // What stays: hexadecimal scales, a transparent background for EPS, the
    // dpi with a PNG size.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--scale", "$A", "-o", "a.png", "x"},
          {"--bg", "12345600", "-o", "a.eps", "x"},
          {"--size", "3cm", "--dpi", "600", "-o", "a.png", "x"}}) {
        // A hexadecimal scale of 10, an EPS background with zero alpha and a dpi for a PNG size
        // must all succeed.
        const Outcome outcome = run(dir, args);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    }
}

TEST(CliTest, APictureBeyondTheMemoryBoundSaysThereIsNotEnoughMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
#else
    TempDir dir;
    // 400 MB of address space: pictures may take half; 21 modules at scale
    // 1000 take 1.3 GB of pixels, well inside a BMP file's 4 GB.
    const std::string command = "cd " + quoted(dir.path().string()) + " && ulimit -v 400000 && "
                                + quoted(ORVANE_QR_MAKE) + " --scale 1000 -o a.bmp x 2> err.txt";
    // ulimit -v counts kilobytes, so 400000 gives the maker about 400 MB of address space.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_EQ(readText(dir.file("err.txt")),
              "orvane-qr-make: There is not enough memory for the picture.\n");
    // Running out of memory must still leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.bmp")));
#endif
}

TEST(CliTest, CompletionOffersPictureNamesAndChangesNoShellOption)
{
    TempDir dir;
    // The files and folder are the candidates for completion. c.gif names no picture format, so it
    // must not be offered.
    for (const char *name : {"a.png", "B.SVG", "c.gif", "with space.pdf"})
        TestSupport::writeFileBytes(dir.file(name), {});
    std::filesystem::create_directory(dir.file("sub"));
    // Every shell option before sourcing, after it and after completing, with
    // extglob off and on.
    for (const char *extglob : {"-u", "-s"}) {
        SCOPED_TRACE(extglob);
        // The script records every shopt and set option before sourcing the completion script,
        // after sourcing it and after completing "-o ''". It prints "same" only if all three
        // records agree.
        const std::string script =
            std::string("shopt ") + extglob + " extglob; before=$(shopt -p; set +o); source "
            + quoted(ORVANE_QR_MAKE_COMPLETION)
            + "; sourced=$(shopt -p; set +o); COMP_WORDS=(orvane-qr-make -o ''); COMP_CWORD=2; "
              "_orvane_qr_make; printf '%s\n' \"${COMPREPLY[@]}\" | sort; "
              "completed=$(shopt -p; set +o); "
              "[ \"$before\" = \"$sourced\" ] && [ \"$before\" = \"$completed\" ] && echo same";
        const std::string command = "cd " + quoted(dir.path().string()) + " && bash -c "
                                    + quoted(script) + " > out.log 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Completion must offer "-", both picture names whatever the case of their extension, the
        // folder and the name with a space, each on its own line.
        EXPECT_EQ(readText(dir.file("out.log")), "-\nB.SVG\na.png\nsub\nwith space.pdf\nsame\n");
    }
}

TEST(CliTest, AHugeInputIsRefusedWithoutBeingRead)
{
    TempDir dir;
    // 50 MB of text on standard input, and the maker's peak memory measured.
    const std::string command = "cd " + quoted(dir.path().string())
                                + " && head -c 50000000 /dev/zero | tr '\\0' a | /usr/bin/time -v "
                                + quoted(ORVANE_QR_MAKE) + " -o a.bmp 2> err.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    const std::string err = readText(dir.file("err.txt"));
    EXPECT_EQ(err.rfind("orvane-qr-make: The text is too long for a QR Code symbol.\n", 0), 0u)
        << err;
    const std::size_t at = err.find("Maximum resident set size (kbytes): ");
    ASSERT_NE(at, std::string::npos);
#if !defined(__SANITIZE_ADDRESS__)
    // The 36 skips the label "Maximum resident set size (kbytes): ". The peak must stay under 20
    // MiB, far below the 50 MB of input, which shows the input is refused without being kept in
    // memory.
    EXPECT_LT(std::stol(err.substr(at + 36)), 20 * 1024);
#endif
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.bmp")));
}

namespace {

// The bytes `child` has written so far into a file of `dir` it holds open (a
// file without a name yet counts), or -1 when it holds none.
off_t bytesBeingWritten(pid_t child, const fs::path &dir)
{
    // Each link under /proc/<pid>/fd names an open file. stat on the link follows it to the open
    // file itself, so its size is known even if the file has no name in the folder yet.
    const fs::path descriptors = "/proc/" + std::to_string(child) + "/fd";
    std::error_code error;
    // With the error_code overloads, a process that has already ended gives an empty listing
    // instead of an exception.
    for (const auto &entry : fs::directory_iterator(descriptors, error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        struct stat status;
        // Only a regular file whose link points into dir counts; the first such descriptor gives
        // the result.
        if (!error && target.parent_path() == dir && stat(entry.path().c_str(), &status) == 0
            && S_ISREG(status.st_mode))
            return status.st_size;
    }
    return -1;
}

} // namespace

TEST(CliTest, KilledWhileWritingLeavesTheOldFileAndNothingElse)
{
    TempDir dir;
    // The old content is three bytes, so any change to the file is easy to see.
    const std::vector<unsigned char> old = {'o', 'l', 'd'};
    TestSupport::writeFileBytes(dir.file("big.bmp"), old);
    // A version 40 symbol at scale 150: a raster of 2.1 GB, written for a while.
    const std::string text(1273, 'a');
    const pid_t child = fork();
    if (child == 0) {
        execl(ORVANE_QR_MAKE, ORVANE_QR_MAKE, "--symbol", "--scale", "150", "-o",
              dir.file("big.bmp").c_str(), text.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    // Killed once it has written part of the new picture, not before.
    off_t written = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    // The loop polls every millisecond until the child has written at least one byte, has ended,
    // or 60 seconds have passed.
    while (written <= 0 && waitpid(child, &status, WNOHANG) == 0
           && std::chrono::steady_clock::now() < deadline) {
        // The links under /proc hold resolved paths, so dir is resolved too before the two are
        // compared.
        written = bytesBeingWritten(child, fs::canonical(dir.path()));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ASSERT_GT(written, 0) << "the maker never wrote a byte of the picture";
    // A signal death shows the kill came before the maker finished.
    EXPECT_TRUE(WIFSIGNALED(status)) << "the maker ended before it was killed";
    EXPECT_EQ(readFileBytes(dir.file("big.bmp")), old);
    // A single entry means the partly written picture never got a name in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()), 1);
}

namespace {

// The leak checker of a sanitizer build cannot work under ptrace.
constexpr char UnderStrace[] =
    "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 strace -f -o /dev/null ";

std::vector<std::string> leftovers(const TempDir &dir)
{
    // Temporary files of the maker start with ".oq"; any such name counts as a leftover.
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename().string().rfind(".oq", 0) == 0)
            names.push_back(entry.path().filename().string());
    }
    return names;
}

void bindSocket(const std::string &path)
{
    // bind creates the socket's file at path, and closing the descriptor leaves that file in
    // place.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte of the zeroed address stays free, so the copied path stays NUL-terminated.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    close(fd);
}

} // namespace

TEST(CliTest, NamesOfWhatIsNotAFileToReplaceAreWrittenAsTheyAreOrRefusedWithTheirReason)
{
    TempDir dir;
    ASSERT_EQ(run(dir, {"--scale", "2", "-o", "plain.png", "x"}).exitCode, 0);
    const std::string picture = readText(dir.file("plain.png"));
    const std::string make = "$MAKER --scale 2 --format png ";
    struct Case
    {
        const char *what;
        bool needsRoot;
        std::string script;
        std::string err; ///< empty: done, standard output in "out" and a reader's bytes in "got"
        bool toStandardOutput = false;
        bool read = false;
        std::string before = {}; ///< what "got" holds before the picture
    };
    // Each case writes to a name that is not a regular file to replace. Some must be written as
    // they are: /dev/null, standard output through /dev/stdout, a FIFO or a process substitution.
    // Others must be refused with the system's reason or a named file type.
    const Case cases[] = {
        {"/dev/null", false, make + "-o /dev/null x", ""},
        {"/dev/stdout", false, make + "-o /dev/stdout x", "", true},
        {"/dev/stdout appending to a file", false,
         "echo before > got; " + make + "-o /dev/stdout x >> got", "", false, true, "before\n"},
        {"/dev/stdout that is a socket", false,
         "python3 -c 'import socket, subprocess, sys\n"
         "ours, theirs = socket.socketpair()\n"
         "maker = subprocess.Popen(sys.argv[1:], stdout=theirs)\n"
         "theirs.close()\n"
         "open(\"got\", \"wb\").write(b\"\".join(iter(lambda: ours.recv(65536), b\"\")))\n"
         "sys.exit(maker.wait())' " + make + "-o /dev/stdout x",
         "", false, true},
        {"/dev/stdout that is closed", false, make + "-o /dev/stdout x >&-",
         "Cannot create file /dev/stdout: Bad file descriptor"},
        {"/dev/full", false, make + "-o /dev/full x",
         "Cannot create file /dev/full: No space left on device"},
        {"a FIFO, waiting for its reader", false, "mkfifo f; " + make + "-o f x & cat f > got; wait",
         "", false, true},
        {"process substitution", false, make + "-o >(cat > got) x; wait $!", "", false, true},
        {"a folder", false, "mkdir folder; " + make + "-o folder x",
         "Cannot create file folder: Is a directory"},
        {"a socket", false, make + "-o socket x", "Cannot create file socket: Is a socket"},
        {"a block device", true, "mknod block b 7 0; " + make + "-o block x",
         "Cannot create file block: Is a block device"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0)
            continue;
        // Each case gets a fresh folder holding a socket file named "socket", which is what the
        // socket case writes to.
        TempDir here;
        bindSocket(here.file("socket"));
        const Outcome outcome = runScript(here, c.script);
        // An empty expected error means the write must succeed.
        EXPECT_EQ(outcome.exitCode, c.err.empty() ? 0 : 1);
        EXPECT_EQ(outcome.err, c.err.empty() ? "" : "orvane-qr-make: " + c.err + "\n");
        EXPECT_EQ(outcome.out, c.toStandardOutput ? picture : "");
        if (c.read) {
            // "got" must hold what was there before, followed by the very bytes of the reference
            // picture.
            EXPECT_EQ(readText(here.file("got")), c.before + picture);
        }
        // No case, success or refusal, may leave a temporary file.
        EXPECT_TRUE(leftovers(here).empty());
    }
}

// A binary picture is never poured onto a terminal, whichever name leads
// there; terminal text is what a terminal is for.
TEST(CliTest, ABinaryPictureIsNotWrittenToATerminal)
{
    // A terminal turns each newline into CR LF, so the usage line in what script captures starts
    // after "\r\n".
    const std::string usage = "\r\nusage: ";
    // Binary formats sent to the terminal through "-", /dev/stdout or /dev/tty are refused as
    // usage. The utf8 picture is written and shows its block character.
    const struct { const char *args; int exitCode; std::string say; } cases[] = {
        {"--format png -o - x", 2, "orvane-qr-make: standard output is a terminal: redirect it, or name a file "
                      "with -o" + usage},
        {"--format png -o /dev/stdout x", 2, "orvane-qr-make: /dev/stdout is a terminal: name a file with -o"
                                + usage},
        {"--format pdf -o /dev/tty x", 2,
         "orvane-qr-make: /dev/tty is a terminal: name a file with -o" + usage},
        {"--format utf8 -o /dev/stdout x", 0, "\xe2\x96\x88"},
        {"--format utf8 -o - x", 0, "\xe2\x96\x88"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        TempDir dir;
        // script(1) runs the maker on a terminal of its own and shows what it said.
        const Outcome outcome = runScript(
            dir, std::string("script -qec \"$MAKER ") + c.args + "\" /dev/null < /dev/null");
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_NE(outcome.out.find(c.say), std::string::npos) << outcome.out;
        EXPECT_TRUE(leftovers(dir).empty());
    }
}

TEST(CliTest, AFileThatCannotBeWrittenSaysWhy)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to plant another user's link and to act as nobody";
    // This test needs root, which was checked above.
    TempDir dir;
    // As nobody, in a folder nobody may not write to.
    fs::create_directory(dir.file("locked"));
    // The parent folder is 0755, so nobody can enter it and reach nobody.err but cannot write in
    // it or in the root-owned folder "locked".
    chmod(dir.path().c_str(), 0755);
    TestSupport::writeFileBytes(dir.file("nobody.err"), {});
    // The error file is made beforehand and given to nobody, so nobody's command can redirect its
    // errors into it.
    chown(dir.file("nobody.err").c_str(), TestSupport::Nobody, TestSupport::NoGroup);
    const int status = TestSupport::runAsNobody([&] {
        const std::string command = "cd " + quoted(dir.path().string()) + " && "
                                    + quoted(ORVANE_QR_MAKE)
                                    + " -o locked/a.png x 2> " + quoted(dir.file("nobody.err"));
        const int code = std::system(command.c_str());
        // Anything other than a normal exit is reported as 100, a value that cannot match the
        // expected 1.
        return WIFEXITED(code) ? WEXITSTATUS(code) : 100;
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(readText(dir.file("nobody.err")),
              "orvane-qr-make: Cannot create file locked/a.png: Permission denied\n");
    // As root, in a sticky folder that everyone may write, through a link
    // that nobody planted.
    chmod(dir.path().c_str(), 01777);
    TestSupport::writeFileBytes(dir.file("victim"), {'o', 'l', 'd'});
    fs::create_symlink("victim", dir.file("planted.png"));
    // lchown changes the owner of the link itself, not of victim.
    lchown(dir.file("planted.png").c_str(), TestSupport::Nobody, TestSupport::NoGroup);
    const Outcome planted = run(dir, {"-o", "planted.png", "x"});
    EXPECT_EQ(planted.exitCode, 1);
    EXPECT_EQ(planted.err, "orvane-qr-make: Cannot create file planted.png: a symbolic link in a "
                           "shared folder that belongs to another user\n");
    EXPECT_EQ(readText(dir.file("victim")), "old");
    // A chain of links longer than the kernel follows.
    chmod(dir.path().c_str(), 0755);
    const auto link = [](int i) {
        std::string name = "l";
        return name.append(std::to_string(i)).append(".png");
    };
    // l1 to l40 each point to the next link and l41 points to end.png: 41 links, one more than the
    // kernel follows.
    for (int i = 1; i <= 41; ++i)
        fs::create_symlink(i == 41 ? "end.png" : link(i + 1), dir.file(link(i)));
    const Outcome chain = run(dir, {"-o", "l1.png", "x"});
    EXPECT_EQ(chain.err, "orvane-qr-make: Cannot create file l1.png: Too many levels of symbolic "
                         "links\n");
    // Since the chain is never resolved, end.png is never created.
    EXPECT_FALSE(fs::exists(dir.file("end.png")));
}

TEST(CliTest, ATemporaryFileThatAKillLeftIsRemovedByTheNextWrite)
{
    if (std::system("command -v strace > /dev/null") != 0)
        GTEST_SKIP() << "needs strace";
    // The worst moment: on the way into the rename that puts the finished
    // picture, which has a temporary name of its own, in place of the old.
    const auto atRename = [](const char *signal, const std::string &arguments) {
        // strace sends the given signal as the maker enters any of the three rename calls.
        return std::string(UnderStrace) + "-e trace=rename,renameat,renameat2 "
               + "-e inject=rename,renameat,renameat2:signal=" + signal + " $MAKER " + arguments;
    };
    const auto pictures = [](const TempDir &dir) {
        // The map holds the bytes of every entry in the folder, leftovers included.
        std::map<std::string, std::vector<unsigned char>> files;
        for (const auto &entry : fs::directory_iterator(dir.path()))
            files[entry.path().filename().string()] = readFileBytes(entry.path().string());
        return files;
    };
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "a batch over its own pictures" : "one picture");
        TempDir dir;
        // In the batch case, 50 pictures are made first, and the killed run writes the same names
        // again over them.
        if (batch)
            ASSERT_EQ(runScript(dir, "seq 1 50 | $MAKER --batch -o '{n}.png'").exitCode, 0);
        else
            TestSupport::writeFileBytes(dir.file("1.png"), {'o', 'l', 'd'});
        const auto before = pictures(dir);
        const Outcome killed =
            runScript(dir, batch ? "seq 1 50 | " + atRename("SIGKILL", "--batch -o '{n}.png'")
                                 : atRename("SIGKILL", "-o 1.png x"));
        // The shell reports a process killed by a signal as 128 plus the signal number.
        EXPECT_EQ(killed.exitCode, 128 + SIGKILL) << killed.err;
        EXPECT_GE(leftovers(dir).size(), 1u);
        // An ordinary run writing a different name in the same folder must clear the temporary
        // file the killed run left.
        const Outcome next = run(dir, {"-o", "other.png", "y"});
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_TRUE(leftovers(dir).empty());
        // Every picture as it was (a batch makes the same bytes again).
        auto after = pictures(dir);
        after.erase("other.png");
        EXPECT_TRUE(after == before);
    }
    // SIGTERM comes once the rename is done: its handler leaves nothing.
    TempDir dir;
    TestSupport::writeFileBytes(dir.file("1.png"), {'o', 'l', 'd'});
    const Outcome terminated = runScript(dir, atRename("SIGTERM", "-o 1.png 1"));
    EXPECT_EQ(terminated.exitCode, 128 + SIGTERM) << terminated.err;
    EXPECT_TRUE(leftovers(dir).empty());
}

TEST(CliTest, AFileWhoseAccessListCannotBeCarriedOverIsNotReplaced)
{
    if (std::system("command -v strace > /dev/null && command -v setfacl > /dev/null") != 0)
        GTEST_SKIP() << "needs strace and setfacl";
    TempDir dir;
    TestSupport::writeFileBytes(dir.file("a.png"), {'o', 'l', 'd'});
    // The ACL entry gives nobody read and write access; it must still be there after the refusal.
    ASSERT_EQ(runScript(dir, "setfacl -m u:nobody:rw a.png").exitCode, 0);
    // The system refuses to set the attribute on the new file.
    const Outcome outcome = runScript(dir, std::string(UnderStrace) + "-e trace=fsetxattr "
                                           "-e inject=fsetxattr:error=EPERM $MAKER -o a.png x");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "orvane-qr-make: Cannot create file a.png: its access control list or "
                           "extended attributes cannot be kept (Operation not permitted)\n");
    EXPECT_EQ(readText(dir.file("a.png")), "old");
    // The ACL entry is checked on the old file, which must still carry it.
    EXPECT_NE(runScript(dir, "getfacl -c a.png").out.find("user:nobody:rw-"), std::string::npos);
    EXPECT_TRUE(leftovers(dir).empty());
}

// An attribute removed between listing and reading is left out, and the
// others are still carried over.
TEST(CliTest, AnAttributeRemovedMeanwhileLeavesTheOthersCarriedOver)
{
    if (std::system("command -v strace > /dev/null && command -v setfacl > /dev/null") != 0)
        GTEST_SKIP() << "needs strace and setfacl";
    TempDir dir;
    const std::string name = dir.file("a.png");
    TestSupport::writeFileBytes(name, {'o', 'l', 'd'});
    ASSERT_EQ(runScript(dir, "setfacl -m u:nobody:rw a.png").exitCode, 0);
    // With the ACL, the file now has three attributes to carry over.
    for (const char *attribute : {"user.a", "user.b"})
        ASSERT_EQ(setxattr(name.c_str(), attribute, "v", 1, 0), 0);
    // The first attribute listed is gone when it is read.
    const Outcome outcome = runScript(dir, std::string(UnderStrace) + "-e trace=getxattr "
                                           "-e inject=getxattr:error=ENODATA:when=1 "
                                           "$MAKER -o a.png x");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // The old picture is replaced despite the lost attribute.
    EXPECT_NE(readText(name), "old");
    char value[8];
    const bool acl = runScript(dir, "getfacl -c a.png").out.find("user:nobody:rw-")
                     != std::string::npos;
    // The test does not know which attribute is listed first, so it counts what survived: exactly
    // one of the three must be missing.
    const int kept = int(acl) + int(getxattr(name.c_str(), "user.a", value, sizeof value) == 1)
                     + int(getxattr(name.c_str(), "user.b", value, sizeof value) == 1);
    EXPECT_EQ(kept, 2);
    EXPECT_TRUE(leftovers(dir).empty());
}
