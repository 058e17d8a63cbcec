// What a careful writer does with what is not a plain file to replace:
// devices, FIFOs, sockets, /proc's links, access lists.

#include "base/FileError.h"
#include "files/SafeFile.h"

#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

using Files::Naming;
using TestSupport::readFileBytes;
using TestSupport::writeFileBytes;
namespace fs = std::filesystem;

namespace {

std::string text(const fs::path &path)
{
    return TestSupport::readFileText(path.string());
}

/// What is readable on `fd` now, without waiting.
std::string available(int fd)
{
    char buffer[64];
    // On a descriptor with O_NONBLOCK and nothing to read, read returns -1 instead of waiting, and
    // that becomes an empty string, as end of data does; 64 bytes is ample for the "new" the test
    // writes.
    const ssize_t n = read(fd, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

// mknod gets only the type, so the node starts with no permission bits and the chmod makes it
// writable by all; making device nodes needs root, hence the needsRoot cases.
std::string device(const fs::path &path, mode_t type, unsigned major, unsigned minor)
{
    mknod(path.c_str(), type, makedev(major, minor));
    chmod(path.c_str(), 0666);
    return path.string();
}

// Binding a Unix socket leaves a socket file at the path that stays after the descriptor is
// closed, so the name exists with nothing listening; the copy stops one byte short so the zeroed
// address keeps its terminating zero.
std::string socketAt(const fs::path &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    close(fd);
    return path.string();
}

} // namespace

TEST(SafeFileKindsTest, WhatIsNotARegularFileIsWrittenAsItIsOrRefusedWithItsReason)
{
    // Cases marked needsRoot are skipped, not failed, when the test does not run as root.
    const bool root = geteuid() == 0;
    struct Case
    {
        const char *what;
        bool needsRoot;
        Naming naming;
        // Passed as the last option to writeFileSafely; only the FIFO cases set it.
        bool waitForReader;
        /// Prepares the name to write; may open `reader` for what is written.
        std::function<std::string(const fs::path &, std::optional<int> &reader)> prepare;
        std::string reason; ///< empty: written, and `reader` (if any) gets "new"
        std::function<void(const fs::path &)> check;
    };
    const auto isFifo = [](const fs::path &d) { EXPECT_TRUE(fs::is_fifo(d / "n")); };
    const auto isDevice = [](const fs::path &d) { EXPECT_TRUE(fs::is_character_file(d / "n")); };
    // The reader is opened without blocking, since no writer exists yet, and its being there is
    // what lets the writer's open of the FIFO succeed.
    const auto fifo = [](const fs::path &d, std::optional<int> &reader) {
        mkfifo((d / "n").c_str(), 0666);
        reader = open((d / "n").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        return (d / "n").string();
    };
    // Each reason is the error text of the writer's FileError, empty for a write; the
    // Naming::Implicit cases show the program's own file refused when it is not regular, even
    // where a chosen name would be written.
    const Case cases[] = {
        {"a character device", true, Naming::Chosen, false,
         [](const fs::path &d, auto &) { return device(d / "n", S_IFCHR, 1, 3); }, "", isDevice},
        {"a device that is always full", true, Naming::Chosen, false,
         [](const fs::path &d, auto &) { return device(d / "n", S_IFCHR, 1, 7); },
         "No space left on device", isDevice},
        {"a FIFO with a reader", false, Naming::Chosen, false, fifo, "", isFifo},
        {"a FIFO with a reader, waited for", false, Naming::Chosen, true, fifo, "", isFifo},
        {"a FIFO nothing reads, not waited for", false, Naming::Chosen, false,
         [](const fs::path &d, auto &) {
             // With neither a reader nor waiting, the expected reason is the ENXIO text, so the
             // writer must fail at once instead of blocking on the open.
             mkfifo((d / "n").c_str(), 0666);
             return (d / "n").string();
         },
         "No such device or address", isFifo},
        {"a block device", true, Naming::Chosen, false,
         [](const fs::path &d, auto &) { return device(d / "n", S_IFBLK, 7, 0); },
         "Is a block device", [](const fs::path &d) { EXPECT_TRUE(fs::is_block_file(d / "n")); }},
        {"a socket", false, Naming::Chosen, false,
         [](const fs::path &d, auto &) { return socketAt(d / "n"); }, "Is a socket",
         [](const fs::path &d) { EXPECT_TRUE(fs::is_socket(d / "n")); }},
        {"a folder", false, Naming::Chosen, false,
         [](const fs::path &d, auto &) {
             fs::create_directory(d / "n");
             return (d / "n").string();
         },
         "Is a directory", [](const fs::path &d) { EXPECT_TRUE(fs::is_directory(d / "n")); }},
        {"a device, for the program's own file", true, Naming::Implicit, false,
         [](const fs::path &d, auto &) { return device(d / "n", S_IFCHR, 1, 3); },
         "Is not a regular file", isDevice},
        {"a FIFO, for the program's own file", false, Naming::Implicit, false, fifo,
         "Is not a regular file", isFifo},
        {"a pipe through /proc", false, Naming::Chosen, false,
         [](const fs::path &, std::optional<int> &reader) {
             // Both ends are nonblocking so nothing can hang; the writer reaches the pipe only
             // through the /proc name of its write end, and success shows as "new" at the read
             // end.
             int ends[2];
             pipe2(ends, O_NONBLOCK | O_CLOEXEC);
             reader = ends[0];
             return "/proc/self/fd/" + std::to_string(ends[1]); // left open: the test's own
         },
         "", {}},
        {"a descriptor of this process, as it was opened (appending)", false, Naming::Chosen,
         false,
         [](const fs::path &d, auto &) {
             // The descriptor was opened with O_APPEND, and the expected "oldnew" shows the text
             // added after the old content instead of the file being replaced.
             writeFileBytes((d / "n").string(), {'o', 'l', 'd'});
             const int fd = open((d / "n").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
             return "/dev/fd/" + std::to_string(fd); // left open: the test's own
         },
         "", [](const fs::path &d) { EXPECT_EQ(text(d / "n"), "oldnew"); }},
        {"a regular file through another folder of /proc, written where it is", false,
         Naming::Chosen, false,
         [](const fs::path &d, auto &) {
             // A hundred old bytes make any leftover tail visible: reading exactly "new" shows the
             // file was truncated, and a single entry in the folder shows nothing was created
             // beside it.
             writeFileBytes((d / "n").string(), std::vector<unsigned char>(100, 'o'));
             const int fd = open((d / "n").c_str(), O_RDWR | O_CLOEXEC);
             return "/proc/thread-self/fd/" + std::to_string(fd);
         },
         "",
         [](const fs::path &d) {
             EXPECT_EQ(text(d / "n"), "new");
             EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root)
            continue;
        TestSupport::TempDir dir;
        std::optional<int> reader;
        // Every case gets a fresh folder, so no case sees another's files; prepare may hand over a
        // reader.
        const std::string name = c.prepare(dir.path(), reader);
        std::string reason;
        try {
            // The options are given in order: the case's naming, two fixed flags, then whether to
            // wait for a FIFO's reader.
            Files::writeFileSafely(name, "new", "failed",
                                   {c.naming, false, true, c.waitForReader});
        } catch (const Base::FileError &error) {
            // Only the reason is compared; a successful write leaves it empty, which is what the
            // written cases expect.
            reason = error.reason();
        }
        EXPECT_EQ(reason, c.reason);
        if (reader) {
            // The reader must hold "new" exactly when the write succeeded and nothing when it was
            // refused; it is closed here because prepare handed it over.
            EXPECT_EQ(available(*reader), c.reason.empty() ? "new" : "");
            close(*reader);
        }
        // Where given, the check shows the name still has its original kind, so neither a write
        // nor a refusal replaced it.
        if (c.check)
            c.check(dir.path());
    }
}

TEST(SafeFileKindsTest, AReplacedFileKeepsItsAccessListAndTheUsersAttributes)
{
    // Both tools are looked up in the shell's PATH; without them the test is skipped, not failed.
    if (std::system("command -v setfacl > /dev/null && command -v getfacl > /dev/null") != 0)
        GTEST_SKIP() << "needs setfacl and getfacl (Debian package acl)";
    TestSupport::TempDir dir;
    const std::string name = dir.file("shared.png");
    writeFileBytes(name, {'o', 'l', 'd'});
    chmod(name.c_str(), 0640);
    // Nobody may write it; the group only read: the mask shows as the
    // group's bits of the mode.
    ASSERT_EQ(std::system(("setfacl -m u:nobody:rw,g::r,m::rw " + name).c_str()), 0);
    // The length 7 is that of "scanner", without a terminating zero.
    ASSERT_EQ(setxattr(name.c_str(), "user.origin", "scanner", 7, 0), 0);
    // The listing goes through a side file that is removed again, so it never shows up in the
    // folder; -c leaves out the header so only the entries are compared.
    const auto acl = [&name] {
        const std::string out = name + ".acl";
        std::system(("getfacl -c -p " + name + " > " + out).c_str());
        const std::string listed = text(out);
        fs::remove(out);
        return listed;
    };
    const std::string before = acl();
    // Confirms the file system took the access list, so the later comparison means something.
    ASSERT_NE(before.find("user:nobody:rw-"), std::string::npos) << before;
    struct stat old;
    stat(name.c_str(), &old);

    Files::writeFileSafely(name, "new", "failed", {Naming::Chosen, false});
    EXPECT_EQ(text(name), "new");
    EXPECT_EQ(acl(), before);
    struct stat now;
    stat(name.c_str(), &now);
    // With an access list the mode's group bits show the mask, so an equal mode also shows the
    // mask came through.
    EXPECT_EQ(now.st_mode, old.st_mode);
    EXPECT_NE(now.st_ino, old.st_ino); // replaced, not written over
    // The zeroed buffer supplies the terminating zero that getxattr does not write and
    // EXPECT_STREQ needs.
    char value[16] = {};
    EXPECT_EQ(getxattr(name.c_str(), "user.origin", value, sizeof value), 7);
    EXPECT_STREQ(value, "scanner");
}
