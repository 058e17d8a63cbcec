// Batch mode: one picture a line, on every core, failures named by line.

#include "cli/Batch.h"
#include "tests/cli/Maker.h"
#include "tests/common/QrReader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <set>

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using TestSupport::Outcome;
using TestSupport::readFileBytes;
using TestSupport::readText;
using TestSupport::run;
using TestSupport::runScript;
using TestSupport::TempDir;
namespace fs = std::filesystem;

namespace {

std::optional<std::string> readBmp(const std::string &fileName)
{
    return TestSupport::readQr(TestSupport::decodeBmpFile(readFileBytes(fileName)));
}

std::set<std::string> linesOf(const std::string &text)
{
    std::set<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.insert(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::size_t entriesIn(const std::string &folder)
{
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

} // namespace

TEST(BatchTest, ALineThatFailsIsNamedAndTheOthersAreMade)
{
    TempDir dir;
    std::string input;
    for (int i = 1; i <= 40; ++i) {
        if (i == 17)
            input += std::string(1300, 'x') + "\n";
        else if (i == 23)
            input += std::string("cut\0short", 9) + "\n";
        else if (i == 20)
            input += "\r\n"; // an empty line makes nothing
        else
            input += "https://www.orvane.example/item/" + std::to_string(i) + "\r\n";
    }
    // The output folder is made beforehand; the batch only writes into it.
    std::filesystem::create_directory(dir.file("out"));
    const Outcome outcome = run(dir, {"--batch", "--verify", "-o", "out/{n:3}.png"}, input);
    // Exit code 1 comes from the single failed line, while the other lines are still made.
    EXPECT_EQ(outcome.exitCode, 1);
    // The failing line is reported once; a NUL makes 8-bit data.
    EXPECT_EQ(outcome.err, "line 17: The text is too long for a QR Code symbol.\n");
    // Every picture goes to a file, so standard output stays empty.
    EXPECT_EQ(outcome.out, "");
    for (int i = 1; i <= 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "out/%03d.png", i);
        EXPECT_EQ(std::filesystem::exists(dir.file(name)), i != 17 && i != 20) << name;
    }
    // 38 is 40 lines minus the too-long line and the empty one. An exact count also shows that no
    // temporary or extra file was left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("out")),
                            std::filesystem::directory_iterator()), 38);
}

TEST(BatchTest, TextNamesNeverLeaveTheFolder)
{
    // Each '/', each control byte such as tab or DEL, and a leading '.' become '_'. Later dots
    // stay as they are: "../x" becomes "_._x" and "...." becomes "_...".
    const struct { const char *line; const char *name; } cases[] = {
        {"../x", "out/_._x.svg"}, {"/etc/passwd", "out/_etc_passwd.svg"},
        {"....", "out/_....svg"}, {".", "out/_.svg"}, {"a\tb\x7f", "out/a_b_.svg"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Cli::batchName("out/{text}.svg", 1, c.line), c.name) << c.line;
    // {n} is the bare number and {n:5} pads it to five digits. {text} is cut to 100 bytes, so 150
    // bytes of 'y' keep 100. In the check below, 99 bytes of 'a' plus the two-byte é make 101; a
    // cut at 100 would fall inside é, so é is dropped whole.
    EXPECT_EQ(Cli::batchName("{n}-{n:5}-{text}", 42, std::string(150, 'y')),
              "42-00042-" + std::string(100, 'y'));
    // Cut at 100 bytes without splitting a character.
    EXPECT_EQ(Cli::batchName("{text}", 1, std::string(99, 'a') + "é"), std::string(99, 'a'));
}

TEST(BatchTest, InputFromAFile)
{
    TempDir dir;
    // The last line has no newline and must still make its picture.
    std::ofstream(dir.file("lines.txt")) << "alpha\nbeta\ngamma";
    const Outcome outcome =
        run(dir, {"--batch", "--input", "lines.txt", "-o", "{text}.bmp", "--scale", "2"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // Each word is read back from its own {text}-named picture, which shows that each line became
    // a separate symbol.
    for (const char *word : {"alpha", "beta", "gamma"})
        EXPECT_EQ(TestSupport::readQr(TestSupport::decodeBmpFile(
                      TestSupport::readFileBytes(dir.file(std::string(word) + ".bmp")))),
                  word);
}

TEST(BatchTest, EveryFileGetsTheModeTheUmaskGives)
{
    // With umask 022 each file must come out 0644; with 077 it must come out 0600.
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        TempDir dir(TempDir::Disk::Memory);
        // The octal digits are rebuilt for the shell: 022 is 18, and 18/64, 18/8%8 and 18%8 give
        // "0", "2", "2". seq then feeds 10000 one-number lines, each of which becomes out/{n}.txt.
        const Outcome outcome = runScript(
            dir, "umask " + std::to_string(mask / 64) + std::to_string(mask / 8 % 8)
                     + std::to_string(mask % 8)
                     + "; mkdir out; seq 1 10000 | $MAKER --batch --format utf8 -o 'out/{n}.txt'");
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        int files = 0;
        int wrong = 0;
        for (const auto &entry : fs::directory_iterator(dir.file("out"))) {
            struct stat info;
            // lstat looks at each entry itself, so a link would be judged as a link and not as its
            // target.
            lstat(entry.path().c_str(), &info);
            ++files;
            // The 07777 mask keeps the permission, set-id and sticky bits and drops the file type,
            // so any extra bit also counts as wrong.
            wrong += (info.st_mode & 07777) != (0666 & ~mask);
        }
        EXPECT_EQ(files, 10000);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(BatchTest, TheInputIsReadOnceWhateverGivesIt)
{
    // The same two-line input reaches the batch through six kinds of source. Several of them
    // (pipe, FIFO, process substitution) cannot be rewound, so both pictures appear only if the
    // lines are read in a single pass.
    const std::string make = "$MAKER --batch --scale 2 -o '{text}.bmp'";
    // The doubled backslashes reach the shell as \n, so printf writes two lines.
    const std::string lines = "printf 'alpha\\nbeta\\n'";
    const struct
    {
        const char *what;
        std::string script;
    } cases[] = {
        {"a file", lines + " > in.txt; " + make + " --input in.txt"},
        {"a file on standard input", lines + " > in.txt; " + make + " < in.txt"},
        {"a pipe", lines + " | " + make},
        {"process substitution", make + " --input <(" + lines + ")"},
        {"a named FIFO", "mkfifo in; " + lines + " > in & " + make + " --input in; wait"},
        {"/dev/stdin fed by a pipe", lines + " | " + make + " --input /dev/stdin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const Outcome outcome = runScript(dir, c.script);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err, "");
        for (const char *word : {"alpha", "beta"})
            EXPECT_EQ(readBmp(dir.file(std::string(word) + ".bmp")), word);
    }
}

// None of these sources ever sends a newline. /dev/zero gives endless NUL bytes, and tr turns them
// into endless 'a' through a pipe. The report must therefore come while the maker is still
// consuming the line.
TEST(BatchTest, AnEndlessLineIsReportedAtOnce)
{
    const struct
    {
        const char *source;
        const char *report;
    } cases[] = {
        {"< /dev/zero", "line 1: The text is too long for a QR Code symbol."},
        {"--input /dev/zero", "line 1: The text is too long for a QR Code symbol."},
        {"< <(tr '\\0' a < /dev/zero)", "line 1: The text is too long for a QR Code symbol."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        TempDir dir;
        int err[2];
        ASSERT_EQ(pipe(err), 0);
        const pid_t child = fork();
        if (child == 0) {
            // The child gets its own process group so that kill(-child) below reaches bash and
            // everything it started.
            setpgid(0, 0);
            // Only the error stream goes into the pipe; standard output is left as it was.
            dup2(err[1], STDERR_FILENO);
            const std::string script = "cd " + TestSupport::quoted(dir.path().string()) + " && "
                                       + TestSupport::quoted(ORVANE_QR_MAKE)
                                       + " --batch --format utf8 -o '{n}.txt' " + c.source;
            // execl returns only if bash could not be started, and the child then ends with 127.
            execl("/bin/bash", "bash", "-c", script.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        // Closing the parent's write end lets read see end of file once every writer in the child
        // has exited.
        close(err[1]);
        // The report comes while the rest of the line is still being skipped.
        std::string report;
        pollfd wait{err[0], POLLIN, 0};
        // Reading stops at the first newline, after 60 seconds of silence, or at end of file or an
        // error.
        while (report.find('\n') == std::string::npos && poll(&wait, 1, 60000) == 1) {
            char buffer[256];
            const ssize_t n = read(err[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            report.append(buffer, std::size_t(n));
        }
        // waitpid with WNOHANG gives 0 only while the child still runs. The report must therefore
        // arrive before the endless input is done.
        EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "the batch ended";
        // A negative pid sends SIGKILL to the whole group, which also stops the maker and tr;
        // waitpid then reaps bash.
        kill(-child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(err[0]);
        EXPECT_EQ(report, std::string(c.report) + "\n");
    }
}

// Each template below would either send every line to one file or is malformed. Each must exit
// with 2, print the reason and the usage line, and create nothing.
TEST(BatchTest, TemplatesThatNameOneFileForEveryLineAreUsageErrors)
{
    const struct
    {
        const char *pattern;
        const char *message;
    } cases[] = {
        {"x{nope}.png", "unknown placeholder {nope} in the -o template 'x{nope}.png': use {n}, "
                        "{n:WIDTH} or {text}"},
        {"{}.png", "unknown placeholder {} in the -o template '{}.png': use {n}, {n:WIDTH} or "
                   "{text}"},
        {"{TEXT}.png", "unknown placeholder {TEXT} in the -o template '{TEXT}.png': use {n}, "
                       "{n:WIDTH} or {text}"},
        {"y{n:5.png", "unclosed placeholder in the -o template 'y{n:5.png'"},
        {"a{b{n}.png", "unclosed placeholder in the -o template 'a{b{n}.png'"},
        {"{text}{.png", "unclosed placeholder in the -o template '{text}{.png'"},
        {"{n:0}.png", "{n:0} in the -o template '{n:0}.png': the width is a digit from 1 to 9"},
        {"{n:10}.png", "{n:10} in the -o template '{n:10}.png': the width is a digit from 1 to 9"},
        {"{n:}.png", "{n:} in the -o template '{n:}.png': the width is a digit from 1 to 9"},
        {"{n:x}.png", "{n:x} in the -o template '{n:x}.png': the width is a digit from 1 to 9"},
        {"plain.png", "--batch needs {n}, {n:WIDTH} or {text} in the -o template 'plain.png'"},
        {"n}.png", "--batch needs {n}, {n:WIDTH} or {text} in the -o template 'n}.png'"},
    };
    TempDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        // Two input lines are given, so a template without a placeholder would name one file
        // twice.
        const Outcome outcome = run(dir, {"--batch", "-o", c.pattern}, "a\nb\n");
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.err, std::string("orvane-qr-make: ") + c.message
                                   + "\nusage: orvane-qr-make [OPTIONS] -o FILE|- [TEXT]\n");
        // The folder stays empty, which shows the template is refused before any line is made.
        EXPECT_EQ(entriesIn(dir.path().string()), 0u);
    }
}

TEST(BatchTest, ALineWhoseFileAnEarlierLineWroteFailsAndReplacesNothing)
{
    TempDir dir;
    fs::create_directory(dir.file("out"));
    const std::string p100(100, 'p'), q100(100, 'q');
    const std::string input = std::string("a/b\na_b\na\x01") + "b\n" + p100 + "1\n" + p100
                              + "2\n" + std::string(7090, 'q') + "\n" + q100 + "!\nsolo\n";
    const Outcome outcome = run(dir, {"--batch", "--scale", "2", "-o", "out/{text}.bmp"}, input);
    EXPECT_EQ(outcome.exitCode, 1);
    // The workers may report in any order; a line too long for a symbol
    // leaves its name to the next line of that name.
    EXPECT_EQ(linesOf(outcome.err),
              (std::set<std::string>{
                  "line 2: out/a_b.bmp was already written by line 1",
                  "line 3: out/a_b.bmp was already written by line 1",
                  "line 5: out/" + p100 + ".bmp was already written by line 4",
                  "line 6: The text is too long for a QR Code symbol.",
              }));
    // A name keeps the picture of the first line that wrote it; later lines of that name replace
    // nothing.
    EXPECT_EQ(readBmp(dir.file("out/a_b.bmp")), "a/b");
    EXPECT_EQ(readBmp(dir.file("out/" + p100 + ".bmp")), p100 + "1");
    EXPECT_EQ(readBmp(dir.file("out/" + q100 + ".bmp")), q100 + "!");
    EXPECT_EQ(readBmp(dir.file("out/solo.bmp")), "solo");
    // The folder holds four names, one for each distinct successful name, and no temporary files.
    EXPECT_EQ(entriesIn(dir.file("out")), 4u);
}

// A number beside the text does not keep names apart: "{n}{text}" makes
// "123" of line 1 "23" and of line 12 "3".
TEST(BatchTest, NumbersBesideTheTextDoNotKeepNamesApart)
{
    const struct
    {
        const char *pattern;
        const char *first; ///< line 1; the lines up to `number` are "pad"
        int number;
        const char *last; ///< line `number`
        const char *name;
    } cases[] = {
        {"out/{n}{text}.bmp", "23", 12, "3", "out/123.bmp"},
        {"out/{text}{n}.bmp", "a1", 11, "a", "out/a11.bmp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        TempDir dir;
        fs::create_directory(dir.file("out"));
        std::string input = std::string(c.first) + "\n";
        for (int line = 2; line < c.number; ++line)
            input += "pad\n";
        input += std::string(c.last) + "\n";
        const Outcome outcome = run(dir, {"--batch", "--scale", "2", "-o", c.pattern}, input);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, "line " + std::to_string(c.number) + ": " + c.name
                                   + " was already written by line 1\n");
        EXPECT_EQ(readBmp(dir.file(c.name)), c.first);
        EXPECT_EQ(entriesIn(dir.file("out")), std::size_t(c.number - 1));
    }
}

TEST(BatchTest, ClosedStandardInputIsAFailureNotAWait)
{
    TempDir dir;
    // <&- starts the maker with standard input closed. timeout ends it if it waits instead of
    // failing.
    const Outcome outcome = runScript(dir, "timeout 60 $MAKER --batch -o '{n}.png' <&-");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "orvane-qr-make: Cannot read the input: Bad file descriptor\n");
}

TEST(BatchTest, ALineDashIsAFileNotStandardOutput)
{
    TempDir dir;
    // The single line "-" becomes a file named "-" and is not sent to standard output.
    const Outcome outcome = run(dir, {"--batch", "--format", "utf8", "-o", "{text}"}, "-\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(readText(dir.file("-")).find("\u2588"), std::string::npos);
}

// A 256 KiB tmpfs fills after a few pictures. The batch must stop there and name the first line it
// did not make.
TEST(BatchTest, AFullDiskStopsTheBatchAndSaysWhereToGoOn)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small file system";
    TempDir dir;
    const std::string disk = dir.file("disk");
    fs::create_directory(disk);
    // Mounting needs root, which was checked above.
    ASSERT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k"), 0);
    std::string input;
    for (int i = 1; i <= 2000; ++i)
        input += std::to_string(i) + "\n";
    const Outcome full = run(dir, {"--batch", "--scale", "2", "-o", "disk/{n}.bmp"}, input);
    EXPECT_EQ(full.exitCode, 1);
    // Two lines, whatever the number of workers that met the full disk.
    long first = 0;
    long made = 0;
    // The report must start with the number of the failing line; sscanf returning 1 shows that it
    // does.
    ASSERT_EQ(std::sscanf(full.err.c_str(), "line %ld: ", &first), 1) << full.err;
    // The count of files on disk must equal the count the stop message gives.
    made = long(entriesIn(disk));
    EXPECT_EQ(full.err, "line " + std::to_string(first) + ": Cannot create file disk/"
                            + std::to_string(first) + ".bmp: No space left on device\nstopped: "
                            + std::to_string(made) + " pictures were made, and line "
                            + std::to_string(first) + " was the first not made\n");
    EXPECT_GT(made, 10);
    EXPECT_LT(made, 200);
    // Every line before the first not made has its whole picture, and no
    // temporary file is left.
    for (long line = 1; line < first; ++line)
        EXPECT_EQ(readBmp(disk + "/" + std::to_string(line) + ".bmp"), std::to_string(line));
    // Temporary files start with ".oq", and none may remain after the stop.
    for (const auto &entry : fs::directory_iterator(disk))
        EXPECT_NE(entry.path().filename().string().rfind(".oq", 0), 0u);

    // The input stays open with no more lines: the stop does not wait for them.
    for (const auto &entry : fs::directory_iterator(disk))
        fs::remove(entry.path());
    // The files are removed and the disk shrunk so the 30 lines sent below are expected to fill
    // it.
    ASSERT_EQ(mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT, "size=64k"), 0);
    int in[2];
    int err[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = fork();
    // The child reads lines from the in pipe and writes its errors to the err pipe. The parent
    // keeps the write end of in open throughout, so the maker never sees the end of its input.
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(err[1], STDERR_FILENO);
        close(in[1]);
        close(err[0]);
        // The child changes folder so that the relative template disk/{n}.bmp lands on the mounted
        // disk.
        if (chdir(dir.path().c_str()) == 0)
            execl(ORVANE_QR_MAKE, ORVANE_QR_MAKE, "--batch", "--scale", "2", "-o", "disk/{n}.bmp",
                  static_cast<char *>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(err[1]);
    std::string lines;
    for (int i = 1; i <= 30; ++i)
        lines += std::to_string(i) + "\n";
    ASSERT_EQ(write(in[1], lines.data(), lines.size()), ssize_t(lines.size()));
    std::string report;
    pollfd wait{err[0], POLLIN, 0};
    bool ended = false;
    // read returns 0 only when every writer of the err pipe is gone, which means the maker exited.
    // Sixty seconds of silence instead leaves ended false.
    while (!ended && poll(&wait, 1, 60000) == 1) {
        char buffer[256];
        const ssize_t n = read(err[0], buffer, sizeof buffer);
        ended = n <= 0;
        // The max keeps a -1 from read from being used as a length.
        report.append(buffer, std::size_t(std::max<ssize_t>(n, 0)));
    }
    EXPECT_TRUE(ended) << "the batch waited for more input after it stopped";
    // The input pipe is closed only now, so the maker's earlier exit could not have come from end
    // of input.
    close(in[1]);
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_NE(report.find("was the first not made"), std::string::npos) << report;

    mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr);
    const Outcome readOnly = run(dir, {"--batch", "--scale", "2", "-o", "disk/{n}.bmp"}, input);
    EXPECT_EQ(readOnly.exitCode, 1);
    EXPECT_EQ(readOnly.err, "line 1: Cannot create file disk/1.bmp: Read-only file system\n"
                            "stopped: 0 pictures were made, and line 1 was the first not made\n");
    // A lazy detach lets the temporary folder be removed even if something still uses the mount.
    umount2(disk.c_str(), MNT_DETACH);
}
