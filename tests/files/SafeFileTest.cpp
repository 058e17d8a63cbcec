#include "files/SafeFile.h"

#include "base/FileError.h"
#include "base/UserError.h"
#include "tests/common/AsNobody.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using Files::Naming;
using Files::SafeFile;
using TestSupport::readFileBytes;
using TestSupport::writeFileBytes;
namespace fs = std::filesystem;

namespace {

std::size_t filesIn(const fs::path &dir)
{
    return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
}

std::vector<unsigned char> bytesOf(const std::string &text)
{
    return {text.begin(), text.end()};
}

mode_t modeOf(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

using TestSupport::Nobody;
using TestSupport::NoGroup;
constexpr uid_t Daemon = 1; // a third user, neither the writer nor the folder's owner

} // namespace

TEST(SafeFileTest, CommitReplacesTheFileWithEverythingWritten)
{
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
        TestSupport::TempDir dir;
        const std::string name = dir.file("out.bin");
        writeFileBytes(name, {9, 9, 9});
        // Small pieces go through the buffer, large ones straight to the file.
        std::vector<unsigned char> expected;
        {
            SafeFile file(name, 0, "failed", {Naming::Chosen, false, unnamed});
            for (std::size_t size : {1u, 300000u, 5u, 70000u, 262144u, 3u}) {
                const std::vector<std::uint8_t> piece(size, std::uint8_t(size));
                file.write(piece.data(), piece.size());
                expected.insert(expected.end(), piece.begin(), piece.end());
            }
            EXPECT_EQ(readFileBytes(name), (std::vector<unsigned char>{9, 9, 9}));
            file.commit();
        }
        EXPECT_EQ(readFileBytes(name), expected);
        EXPECT_EQ(filesIn(dir.path()), 1u);
    }
}

TEST(SafeFileTest, WithoutCommitNothingChanges)
{
    for (const bool unnamed : {true, false}) {
        TestSupport::TempDir dir;
        const std::string name = dir.file("keep.bin");
        writeFileBytes(name, {1, 2, 3});
        {
            SafeFile file(name, 1000, "failed", {Naming::Chosen, true, unnamed});
            const std::uint8_t byte = 7;
            file.write(&byte, 1);
        } // an error between writing and committing ends here
        EXPECT_EQ(readFileBytes(name), (std::vector<unsigned char>{1, 2, 3}));
        EXPECT_EQ(filesIn(dir.path()), 1u);
    }
}

TEST(SafeFileTest, UncreatableFileIsReportedWithTheCallersMessage)
{
    TestSupport::TempDir dir;
    const std::string name = dir.file("missing/out.bin");
    try {
        SafeFile file(name, 10, "Cannot create file " + name);
        ADD_FAILURE() << "no error";
    } catch (const Base::FileError &error) {
        // The caller's text for a window, the system's reason for the maker.
        EXPECT_EQ(error.what(), "Cannot create file " + name);
        EXPECT_EQ(error.error(), ENOENT);
        EXPECT_EQ(error.described(), "Cannot create file " + name + ": No such file or directory");
        EXPECT_EQ(error.path(), name);
    }
    EXPECT_EQ(filesIn(dir.path()), 0u);
}

TEST(SafeFileTest, ANamedTemporaryFileGoesWithSigterm)
{
    TestSupport::TempDir dir;
    const std::string name = dir.file("out.bin");
    writeFileBytes(name, {5});
    const pid_t child = fork();
    if (child == 0) {
        SafeFile file(name, 0, "failed", {Naming::Chosen, false, false});
        file.write("abc", 3);
        raise(SIGTERM);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(readFileBytes(name), std::vector<unsigned char>{5});
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

namespace {

// One target of the writer, prepared by root, then written by "nobody".
struct Target
{
    const char *what;
    Naming naming;
    std::function<std::string(const fs::path &dir)> prepare; ///< returns the name to write
    bool written;                                             ///< the write succeeds
    std::function<void(const fs::path &dir)> check;           ///< what must hold afterwards
};

std::string make(const fs::path &path, const std::string &content, mode_t mode, uid_t owner)
{
    writeFileBytes(path.string(), bytesOf(content));
    chmod(path.c_str(), mode);
    chown(path.c_str(), owner, NoGroup);
    return path.string();
}

// Writes `name` as the user nobody in a child process: 0 written, 1 refused.
int writeAsNobody(const std::string &name, Naming naming)
{
    return TestSupport::runAsNobody([&] {
        try {
            Files::writeFileSafely(name, "new", "refused", {naming, true});
        } catch (const Base::FileError &) {
            return 1;
        }
        return 0;
    });
}

} // namespace

TEST(SafeFileTest, WritesOnlyWhatAnEditorWouldAsAnOrdinaryUser)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the user nobody and to prepare others' files";
    const auto content = [](const fs::path &path) {
        const auto bytes = readFileBytes(path.string());
        return std::string(bytes.begin(), bytes.end());
    };
    const Target targets[] = {
        {"a 0600 file keeps its mode and owner", Naming::Chosen,
         [](const fs::path &d) { return make(d / "private.bmp", "old", 0600, Nobody); }, true,
         [&](const fs::path &d) {
             EXPECT_EQ(content(d / "private.bmp"), "new");
             EXPECT_EQ(modeOf((d / "private.bmp").string()) & 07777, 0600u);
         }},
        {"a read-only file is not replaced", Naming::Chosen,
         [](const fs::path &d) { return make(d / "locked.bmp", "old", 0444, Nobody); }, false,
         [&](const fs::path &d) { EXPECT_EQ(content(d / "locked.bmp"), "old"); }},
        {"another user's file is not replaced", Naming::Chosen,
         [](const fs::path &d) { return make(d / "theirs.bmp", "old", 0644, Daemon); }, false,
         [&](const fs::path &d) { EXPECT_EQ(content(d / "theirs.bmp"), "old"); }},
        {"the user's own link writes its target and stays a link", Naming::Chosen,
         [](const fs::path &d) {
             make(d / "real.bmp", "old", 0644, Nobody);
             fs::create_symlink("real.bmp", d / "link.bmp");
             lchown((d / "link.bmp").c_str(), Nobody, NoGroup);
             return (d / "link.bmp").string();
         },
         true,
         [&](const fs::path &d) {
             EXPECT_TRUE(fs::is_symlink(d / "link.bmp"));
             EXPECT_EQ(content(d / "real.bmp"), "new");
         }},
        {"another user's link in a shared folder is not followed", Naming::Chosen,
         [](const fs::path &d) {
             make(d / "real.bmp", "old", 0666, Nobody);
             fs::create_symlink("real.bmp", d / "planted.bmp");
             lchown((d / "planted.bmp").c_str(), Daemon, NoGroup);
             return (d / "planted.bmp").string();
         },
         false,
         [&](const fs::path &d) {
             EXPECT_TRUE(fs::is_symlink(d / "planted.bmp"));
             EXPECT_EQ(content(d / "real.bmp"), "old");
         }},
        {"a link planted by another user is not followed", Naming::Implicit,
         [](const fs::path &d) {
             make(d / "victim", "old", 0666, Daemon);
             fs::create_symlink(d / "victim", d / "Kivalo.cfg");
             lchown((d / "Kivalo.cfg").c_str(), Daemon, NoGroup);
             return (d / "Kivalo.cfg").string();
         },
         false,
         [&](const fs::path &d) {
             EXPECT_EQ(content(d / "victim"), "old");
             EXPECT_TRUE(fs::is_symlink(d / "Kivalo.cfg"));
         }},
        {"the user's own link is followed", Naming::Implicit,
         [](const fs::path &d) {
             make(d / "mine", "old", 0644, Nobody);
             fs::create_symlink(d / "mine", d / "own.cfg");
             lchown((d / "own.cfg").c_str(), Nobody, NoGroup);
             return (d / "own.cfg").string();
         },
         true, [&](const fs::path &d) { EXPECT_EQ(content(d / "mine"), "new"); }},
        {"a FIFO is not replaced", Naming::Chosen,
         [](const fs::path &d) {
             mkfifo((d / "pipe.bmp").c_str(), 0666);
             return (d / "pipe.bmp").string();
         },
         false, [](const fs::path &d) { EXPECT_TRUE(fs::is_fifo(d / "pipe.bmp")); }},
        {"a device is written as it is, never replaced", Naming::Chosen,
         [](const fs::path &d) {
             mknod((d / "null.bmp").c_str(), S_IFCHR, makedev(1, 3));
             chmod((d / "null.bmp").c_str(), 0666);
             return (d / "null.bmp").string();
         },
         true, [](const fs::path &d) { EXPECT_TRUE(fs::is_character_file(d / "null.bmp")); }},
        {"a device the user may not write is not written", Naming::Chosen,
         [](const fs::path &d) {
             mknod((d / "null.bmp").c_str(), S_IFCHR, makedev(1, 3));
             chmod((d / "null.bmp").c_str(), 0644);
             return (d / "null.bmp").string();
         },
         false, [](const fs::path &d) { EXPECT_TRUE(fs::is_character_file(d / "null.bmp")); }},
        {"a folder is not replaced", Naming::Chosen,
         [](const fs::path &d) {
             fs::create_directory(d / "folder.bmp");
             chown((d / "folder.bmp").c_str(), Nobody, NoGroup);
             return (d / "folder.bmp").string();
         },
         false, [](const fs::path &d) { EXPECT_TRUE(fs::is_directory(d / "folder.bmp")); }},
        {"a name of 255 bytes", Naming::Chosen,
         [](const fs::path &d) { return (d / std::string(251, 'n').append(".bmp")).string(); },
         true,
         [&](const fs::path &d) {
             EXPECT_EQ(content(d / std::string(251, 'n').append(".bmp")), "new");
         }},
        {"a writable file in a read-only folder is written in place", Naming::Chosen,
         [](const fs::path &d) {
             fs::create_directory(d / "ro");
             make(d / "ro" / "in.bmp", "old and longer", 0644, Nobody);
             chmod((d / "ro").c_str(), 0555);
             return (d / "ro" / "in.bmp").string();
         },
         true, [&](const fs::path &d) { EXPECT_EQ(content(d / "ro" / "in.bmp"), "new"); }},
        {"no new file in a read-only folder", Naming::Chosen,
         [](const fs::path &d) {
             fs::create_directory(d / "ro2");
             chmod((d / "ro2").c_str(), 0555);
             return (d / "ro2" / "new.bmp").string();
         },
         false, [](const fs::path &d) { EXPECT_FALSE(fs::exists(d / "ro2" / "new.bmp")); }},
    };
    for (const Target &target : targets) {
        SCOPED_TRACE(target.what);
        TestSupport::TempDir dir;
        // A sticky world-writable folder owned by root, as /tmp is.
        chmod(dir.path().c_str(), 01777);
        const std::string name = target.prepare(dir.path());
        const std::size_t before = filesIn(dir.path());
        EXPECT_EQ(writeAsNobody(name, target.naming), target.written ? 0 : 1);
        target.check(dir.path());
        EXPECT_EQ(filesIn(dir.path()), before + (target.written && before == 0 ? 1 : 0));
    }
}

TEST(SafeFileTest, NewFilesGetWhatAPlainOpenGivesInEveryThread)
{
    // Eight writers at once, as in a batch: every new file gets the mode a
    // plain open() gives in the same folder, under the process's umask or
    // the folder's default access list, whatever the other writers do.
    const bool acl = std::system("command -v setfacl > /dev/null") == 0;
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        for (const bool defaultAcl : {false, true}) {
            if (defaultAcl && (mask != 077 || !acl))
                continue;
            for (const bool unnamed : {true, false}) {
                SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask
                                                << (defaultAcl ? ", default ACL" : "")
                                                << (unnamed ? ", unnamed" : ", named"));
                TestSupport::TempDir dir(TestSupport::TempDir::Disk::Memory);
                if (defaultAcl) {
                    ASSERT_EQ(std::system(("setfacl -d -m u::rw,g::rw,o::r "
                                           + dir.path().string()).c_str()), 0);
                }
                const mode_t previous = umask(mask);
                const int reference = open(dir.file("reference").c_str(), O_CREAT | O_WRONLY, 0666);
                close(reference);
                std::vector<std::thread> writers;
                for (int t = 0; t < 8; ++t)
                    writers.emplace_back([&dir, t, unnamed] {
                        for (int i = 0; i < 100; ++i)
                            Files::writeFileSafely(dir.file(std::to_string(t) + "-" + std::to_string(i)),
                                                   "x", "failed", {Naming::Chosen, false, unnamed});
                    });
                for (std::thread &writer : writers)
                    writer.join();
                umask(previous);
                const mode_t expected = modeOf(dir.file("reference"));
                EXPECT_EQ(expected & 0777, defaultAcl ? 0664u : 0666u & ~mask);
                int wrong = 0;
                for (const auto &entry : fs::directory_iterator(dir.path()))
                    wrong += modeOf(entry.path().string()) != expected;
                EXPECT_EQ(wrong, 0);
                EXPECT_EQ(filesIn(dir.path()), 801u);
            }
        }
    }
}
