// What a run of the maker loads: the libraries a picture needs, and the
// readers' module only when it reads a picture back, from the package's own
// folder and nowhere else.

#include "cli/ReadModuleLoader.h"
#include "tests/cli/Maker.h"
#include "tests/common/AsNobody.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using TestSupport::Outcome;
using TestSupport::quoted;
using TestSupport::runScript;
using TestSupport::TempDir;
namespace fs = std::filesystem;

namespace {

// What the loader reports (LD_DEBUG=files) of a run.
struct Loads
{
    std::set<std::string> objects; ///< every shared object mapped
    std::set<std::string> opened;  ///< those of them loaded with dlopen
};

// Parses each line of the loader's report. The name is the text between "file=" and the next " [":
// for "file=libz.so.1 [0];  needed by x" it is libz.so.1. Lines without either marker are skipped.
// A dynamically loaded object goes into both sets, so opened is always a subset of objects.
Loads loadsOf(const std::string &debug)
{
    Loads loads;
    std::istringstream lines(debug);
    for (std::string line; std::getline(lines, line);) {
        // "  1234:\tfile=libz.so.1 [0];  needed by ..." or "...;  dynamically loaded by ..."
        const std::size_t at = line.find("file=");
        // The search for " [" starts at `at`. When "file=" is absent, `at` is npos, so this find
        // also gives npos and the check below drops the line.
        const std::size_t end = line.find(" [", at);
        if (at == std::string::npos || end == std::string::npos)
            continue;
        // 5 is the length of "file=". The name ends just before the space that precedes the
        // bracket.
        const std::string object = line.substr(at + 5, end - at - 5);
        // A sanitizer build's runtimes are the build's, not the program's.
        if (object.find("libasan") != std::string::npos
            || object.find("libubsan") != std::string::npos)
            continue;
        // A file= line that says neither "needed by" nor "dynamically loaded by" adds nothing to
        // either set.
        if (line.find("needed by") != std::string::npos)
            loads.objects.insert(object);
        if (line.find("dynamically loaded by") != std::string::npos) {
            loads.objects.insert(object);
            loads.opened.insert(object);
        }
    }
    return loads;
}

// The maker run by bash in `dir` with `args` (already quoted), the loader
// telling what it maps.
Loads loadsOfRun(const TempDir &dir, const std::string &args, int expectedExit = 0)
{
    // LD_DEBUG writes its report to standard error, where the maker's own messages also go. So the
    // same text is both parsed and shown when a check fails.
    const Outcome outcome = runScript(dir, "LD_DEBUG=files \"$MAKER\" " + args);
    // A wrong exit code is only reported. The loads are still returned, so the caller's checks run
    // as well.
    EXPECT_EQ(outcome.exitCode, expectedExit) << args << "\n" << outcome.err;
    return loadsOf(outcome.err);
}

// True as soon as any object's name contains any of the words as a substring. Case matters, so
// "Qt" does not match a lowercase "qt". An empty object set gives false.
bool anyNamed(const std::set<std::string> &objects, const std::vector<std::string> &words)
{
    for (const std::string &object : objects)
        for (const std::string &word : words)
            if (object.find(word) != std::string::npos)
                return true;
    return false;
}

// Name fragments of drawing, SVG, barcode-reading, windowing and font libraries, and of the reader
// module itself. None of them may be mapped by a run that only makes a picture.
const std::vector<std::string> Heavy = {"cairo", "rsvg", "ZXing", "Qt", "X11", "xcb",
                                        "fontconfig", "freetype", "glib", "orvane-qr-read"};

// Makes root/bin/orvane-qr-make, a copy of the maker as a package installs
// it, with root/lib/orvane-qr-make/ for its module.
std::string installedCopy(const TempDir &root)
{
    // create_directories accepts folders that already exist. The copy below fails if its target
    // exists, so each TempDir takes one copy only.
    fs::create_directories(root.path() / "bin");
    fs::create_directories(root.path() / "lib/orvane-qr-make");
    const std::string maker = root.file("bin/orvane-qr-make");
    // The module folder is left empty, for the caller to fill or spoil.
    fs::copy_file(ORVANE_QR_MAKE, maker);
    return maker;
}

} // namespace

TEST(LoadingTest, APictureWithoutReadingBackMapsFewLibrariesAndNoReader)
{
    TempDir dir;
    // All runs share one folder. Each writes a different name, so the file check sees this run's
    // own output.
    for (const char *name : {"a.png", "a.svg", "a.pdf", "a.eps", "a.txt", "a.bmp", "a.jpg"}) {
        SCOPED_TRACE(name);
        const Loads loads = loadsOfRun(dir, std::string("-o ") + name + " 'Hello, loader'");
        // The count covers every needed object in the report, with the sanitizer runtimes left out
        // by loadsOf.
        EXPECT_LE(loads.objects.size(), 10u) << ::testing::PrintToString(loads.objects);
        EXPECT_FALSE(anyNamed(loads.objects, Heavy)) << ::testing::PrintToString(loads.objects);
        // PNG pictures are packed with libdeflate; libpng reads only logos
        // and read-back, in the module.
        EXPECT_FALSE(anyNamed(loads.objects, {"libpng", "libz.so"}))
            << ::testing::PrintToString(loads.objects);
        // Nothing at all is opened with dlopen, so the reader module stays out of runs without
        // --verify.
        EXPECT_TRUE(loads.opened.empty());
        EXPECT_TRUE(fs::is_regular_file(dir.file(name)));
    }
    // The loader's report is read as meant: the run maps libqrencode.
    EXPECT_TRUE(anyNamed(loadsOfRun(dir, "-o b.png x").objects, {"libqrencode"}));
}

TEST(LoadingTest, VersionAndHelpLoadNothing)
{
    TempDir dir;
    for (const char *args : {"--version", "--help", "--bogus"}) {
        SCOPED_TRACE(args);
        // --bogus is an unknown option and must exit with 2. The other two must exit with 0.
        const Loads loads = loadsOfRun(dir, args, args == std::string("--bogus") ? 2 : 0);
        EXPECT_TRUE(loads.opened.empty()) << ::testing::PrintToString(loads.opened);
        EXPECT_FALSE(anyNamed(loads.objects, Heavy));
    }
}

TEST(LoadingTest, ReadingBackLoadsTheModuleBesideTheProgramOnce)
{
    TempDir dir;
    // The test expects the module to be reported by its canonical path, so a build path with
    // symlinks or .. segments still matches.
    const std::string module = fs::canonical(ORVANE_QR_READ).string();
    // The batch case feeds three lines through bash process substitution. {n} numbers the outputs
    // 1 to 3, hence the check of 3.png after the loop.
    for (const std::string args : {"--verify -o a.png 'Hello'", "--verify -o a.svg 'Hello'",
                                   "--verify --batch -o '{n}.png' < <(printf 'a\\nb\\nc\\n')"}) {
        SCOPED_TRACE(args);
        const Loads loads = loadsOfRun(dir, args);
        // The module is the only object opened. Repeated opens of the same path would collapse in
        // the set, so this check does not count them.
        EXPECT_EQ(loads.opened, std::set<std::string>{module});
    }
    EXPECT_TRUE(fs::is_regular_file(dir.file("3.png")));
}

TEST(LoadingTest, TheInstalledProgramFindsItsModuleInItsLibFolder)
{
    TempDir root;
    const std::string maker = installedCopy(root);
    // The module goes into lib/orvane-qr-make/ beside bin/. A successful --verify run shows it was
    // found there.
    fs::copy_file(ORVANE_QR_READ, root.file("lib/orvane-qr-make/orvane-qr-read.so"));
    const Outcome outcome = runScript(root, quoted(maker) + " --verify -o a.svg 'Hello'");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(fs::is_regular_file(root.file("a.svg")));
}

TEST(LoadingTest, WithoutAUsableModuleReadingBackFailsClearlyAndWritesNothing)
{
    struct Case
    {
        const char *what;
        const char *why; ///< as the message says it
        // Prepares the module path before the run. The "missing" case does nothing, so no module
        // is there.
        void (*make)(const std::string &module);
        bool asRoot = false; ///< only root can give a file away
    };
    const Case cases[] = {
        {"missing", "is missing", [](const std::string &) {}},
        {"not a library", "cannot be loaded (",
         [](const std::string &m) { TestSupport::writeFileBytes(m, {'E', 'L', 'F', '\n'}); }},
        {"a program", "cannot be loaded (",
         [](const std::string &m) { fs::copy_file(ORVANE_QR_MAKE, m); }},
        {"another library", "is not a reader module of this maker",
         [](const std::string &m) {
             // dladdr finds the file that zlibVersion came from, which is a real shared library
             // but not a reader module. A failed ASSERT here returns only from the lambda.
             Dl_info zlib = {};
             ASSERT_NE(dladdr(reinterpret_cast<void *>(&zlibVersion), &zlib), 0);
             fs::copy_file(zlib.dli_fname, m);
         }},
        {"cut short", "is cut short (",
         [](const std::string &m) {
             // The first half of the real module's bytes: it starts like the module but ends
             // early.
             const std::vector<unsigned char> whole = TestSupport::readFileBytes(ORVANE_QR_READ);
             TestSupport::writeFileBytes(m, {whole.begin(), whole.begin() + whole.size() / 2});
         }},
        {"a folder", "is not a file of the package",
         [](const std::string &m) { fs::create_directory(m); }},
        {"anyone may change it", "is not a file of the package",
         [](const std::string &m) {
             fs::copy_file(ORVANE_QR_READ, m);
             // 0757 lets every user write to the file itself.
             chmod(m.c_str(), 0757);
         }},
        {"another user's, in a folder anyone may add to", "belongs to another user",
         [](const std::string &m) {
             fs::copy_file(ORVANE_QR_READ, m);
             // Giving a file to another user needs root, hence asRoot. 01777 makes the folder
             // writable by anyone, with the sticky bit set.
             ASSERT_EQ(chown(m.c_str(), TestSupport::Nobody, TestSupport::NoGroup), 0);
             chmod(fs::path(m).parent_path().c_str(), 01777);
         },
         true},
        {"anyone may replace it", "is not a file of the package",
         [](const std::string &m) {
             fs::copy_file(ORVANE_QR_READ, m);
             // 0777 without the sticky bit lets anyone rename or replace the file, even though the
             // file itself is the real module.
             chmod(fs::path(m).parent_path().c_str(), 0777);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cases that need root are skipped, not failed, when the test runs as another user.
        if (c.asRoot && geteuid() != 0)
            continue;
        // Each case gets a fresh root, so one case's module cannot carry into the next.
        TempDir root;
        const std::string maker = installedCopy(root);
        const std::string module = root.file("lib/orvane-qr-make/orvane-qr-read.so");
        c.make(module);
        // Neither the working folder nor a search path of the environment
        // offers it a module.
        fs::create_directory(root.path() / "work");
        // A usable module sits in the working folder, and LD_LIBRARY_PATH points at it. If the
        // maker searched either place, it would find this module and succeed.
        fs::copy_file(ORVANE_QR_READ, root.file("work/orvane-qr-read.so"));
        const std::string in = "cd work && LD_LIBRARY_PATH=. " + quoted(maker) + " ";
        // The message must begin with this text. For reasons that end in "(", the detail of the
        // load error follows.
        const std::string expected = "orvane-qr-make: Cannot verify the picture: the reader module "
                                     + module + " " + c.why;
        for (const std::string args : {"--verify -o a.png 'Hello'",
                                       "--verify --batch -o '{n}.png' < <(printf 'a\\nb\\n')"}) {
            SCOPED_TRACE(args);
            const Outcome outcome = runScript(root, in + args);
            EXPECT_EQ(outcome.exitCode, 1);
            // rfind(x, 0) returns 0 only when err starts with x.
            EXPECT_EQ(outcome.err.rfind(expected, 0), 0u) << outcome.err;
            EXPECT_TRUE(outcome.err.ends_with("; reinstall the orvane-qr-make package.\n"))
                << outcome.err;
            // Exactly one newline, so the whole of standard error is this single message.
            EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1);
            // The work folder still holds only the planted module. Neither the single run nor any
            // batch line wrote a picture.
            EXPECT_EQ(std::distance(fs::directory_iterator(root.path() / "work"),
                                    fs::directory_iterator()), 1);
        }
        // Runs that do not read back do not need it.
        const Outcome made = runScript(root, in + "-o a.png 'Hello' && ls");
        EXPECT_EQ(made.exitCode, 0) << made.err;
        EXPECT_EQ(made.out, "a.png\norvane-qr-read.so\n");
    }
}

TEST(LoadingTest, TheModuleIsLookedForOnlyBesideTheProgramOrInItsPackageFolder)
{
    // A program in a folder named exactly bin maps to lib/orvane-qr-make/ under the parent folder.
    // Any other folder, such as sbin, mybin, a build folder or /, keeps the module beside the
    // program. A trailing " (deleted)", which Linux adds to the link of a removed executable, is
    // dropped.
    const struct { const char *program; const char *module; } cases[] = {
        {"/usr/bin/orvane-qr-make", "/usr/lib/orvane-qr-make/orvane-qr-read.so"},
        {"/opt/orvane/bin/orvane-qr-make", "/opt/orvane/lib/orvane-qr-make/orvane-qr-read.so"},
        {"/bin/orvane-qr-make", "/lib/orvane-qr-make/orvane-qr-read.so"},
        {"/home/u/build/cli/orvane-qr-make", "/home/u/build/cli/orvane-qr-read.so"},
        {"/home/u/sbin/orvane-qr-make", "/home/u/sbin/orvane-qr-read.so"},
        {"/home/u/mybin/orvane-qr-make", "/home/u/mybin/orvane-qr-read.so"},
        {"/orvane-qr-make", "/orvane-qr-read.so"},
        {"/usr/bin/orvane-qr-make (deleted)", "/usr/lib/orvane-qr-make/orvane-qr-read.so"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Cli::readModulePath(c.program), c.module) << c.program;
}
