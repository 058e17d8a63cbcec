// Where a name leads: as the kernel's open() would, and never through a
// link that someone else planted in a shared folder.

#include "base/FileError.h"
#include "files/SafeFile.h"

#include "tests/common/AsNobody.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Files::Naming;
using TestSupport::Nobody;
using TestSupport::NoGroup;
using TestSupport::readFileBytes;
using TestSupport::writeFileBytes;
namespace fs = std::filesystem;

namespace {

std::string text(const fs::path &path)
{
    return TestSupport::readFileText(path.string());
}

/// Every entry under `root`: its type and content or link target, with the
/// root's own path written as "$".
std::map<std::string, std::string> snapshot(const fs::path &root, const fs::path &folder = {})
{
    std::map<std::string, std::string> entries;
    const std::string prefix = root.string();
    for (const auto &entry : fs::directory_iterator(folder.empty() ? root : folder)) {
        // An entry's path always starts with the root's, so cutting that length plus the slash
        // leaves a name relative to the root, such as "sub/t".
        const std::string name = entry.path().string().substr(prefix.size() + 1);
        // symlink_status looks at the entry itself, so links are listed as links and never
        // descended into, even when they lead to a folder.
        const fs::file_status status = fs::symlink_status(entry.path());
        if (fs::is_symlink(status)) {
            std::string target = fs::read_symlink(entry.path()).string();
            // rfind at position 0 tests for a prefix; absolute targets inside the root become
            // "$..." so trees built in two different temporary folders compare equal.
            if (target.rfind(prefix, 0) == 0)
                target = "$" + target.substr(prefix.size());
            entries[name] = "link " + target;
        } else if (fs::is_directory(status)) {
            entries[name] = "folder";
            // The recursion keeps the same root so names below stay relative to it; merge adds
            // them into this map.
            entries.merge(snapshot(root, entry.path()));
        } else {
            entries[name] = "file " + text(entry.path());
        }
    }
    return entries;
}

/// A chain of `count` links in `folder`, "<stem>1" the first, each to the
/// next and the last to `end`.
void chain(const fs::path &folder, const std::string &stem, int count, const std::string &end)
{
    // With count 3, stem "l" and end "t" this makes l1 -> l2, l2 -> l3 and l3 -> t, all relative,
    // so the chain works wherever the folder is.
    for (int i = 1; i <= count; ++i)
        fs::create_symlink(i == count ? end : stem + std::to_string(i + 1),
                           folder / (stem + std::to_string(i)));
}

struct Outcome
{
    // 0 for success, otherwise the errno of the failure, so both writers are compared on one
    // scale.
    int error = 0;
    std::map<std::string, std::string> entries;
};

bool operator==(const Outcome &a, const Outcome &b)
{
    return a.error == b.error && a.entries == b.entries;
}

// Lets gtest print both outcomes in full when they differ.
std::ostream &operator<<(std::ostream &out, const Outcome &outcome)
{
    out << "error " << outcome.error << ":";
    for (const auto &[name, what] : outcome.entries)
        out << " [" << name << ": " << what << "]";
    return out;
}

/// Builds a tree with `prepare` in a fresh folder, writes "new" to the name
/// it returns with `write`, and tells what happened.
Outcome outcomeOf(const std::function<std::string(const fs::path &)> &prepare,
                  const std::function<int(const std::string &)> &write)
{
    // Each call gets its own folder, which is why snapshot writes the root as "$".
    TestSupport::TempDir dir;
    const std::string name = prepare(dir.path());
    Outcome outcome;
    outcome.error = write(name);
    outcome.entries = snapshot(dir.path());
    return outcome;
}

// Reduces writeFileSafely to an errno, 0 when it wrote.
int writeSafely(const std::string &name)
{
    try {
        Files::writeFileSafely(name, "new", "failed", {Naming::Chosen, false});
    } catch (const Base::FileError &error) {
        return error.error();
    }
    return 0;
}

int writeWithOpen(const std::string &name)
{
    // The reference writer: a plain open with create and truncate, following links the way the
    // kernel does.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    const bool written = write(fd, "new", 3) == 3;
    close(fd);
    // A short write counts as EIO, so only all three bytes written is success.
    return written ? 0 : EIO;
}

} // namespace

// Every case is built twice in fresh folders, once for each writer; both must end with the same
// errno and the same tree, file contents and link targets included.
TEST(SafeFileLinksTest, ANameLeadsWhereOpenLeads)
{
    using Prepare = std::function<std::string(const fs::path &)>;
    const auto old = [](const fs::path &p) { writeFileBytes(p.string(), {'o', 'l', 'd'}); };
    const struct
    {
        const char *what;
        Prepare prepare;
    } cases[] = {
        {"a new name", [](const fs::path &d) { return (d / "a.bin").string(); }},
        {"an existing file",
         [&](const fs::path &d) { old(d / "a.bin"); return (d / "a.bin").string(); }},
        {"a relative link",
         [&](const fs::path &d) {
             old(d / "t");
             fs::create_symlink("t", d / "l");
             return (d / "l").string();
         }},
        {"an absolute link",
         [&](const fs::path &d) {
             old(d / "t");
             fs::create_symlink(d / "t", d / "l");
             return (d / "l").string();
         }},
        {"a dangling link makes its target",
         [](const fs::path &d) {
             // open with O_CREAT through a dangling link creates its target, here "made" beside
             // the link.
             fs::create_symlink("made", d / "l");
             return (d / "l").string();
         }},
        {"a chain of 40 links",
         [&](const fs::path &d) {
             old(d / "t");
             // 40 and 41 sit on either side of the number of links Linux follows in one lookup,
             // beyond which open fails with ELOOP.
             chain(d, "l", 40, "t");
             return (d / "l1").string();
         }},
        {"a chain of 41 links",
         [&](const fs::path &d) {
             old(d / "t");
             chain(d, "l", 41, "t");
             return (d / "l1").string();
         }},
        {"a loop",
         [](const fs::path &d) {
             // Two links to each other, which never end in a file.
             fs::create_symlink("b", d / "a");
             fs::create_symlink("a", d / "b");
             return (d / "a").string();
         }},
        {"links in folders and at the end, 40 in all",
         [&](const fs::path &d) {
             fs::create_directory(d / "sub");
             old(d / "sub" / "t");
             // Twenty links lead to the folder and twenty more to the file, 40 in one lookup; the
             // next case adds one at the end to go past the limit.
             chain(d, "f", 20, "sub");
             chain(d / "sub", "l", 20, "t");
             return (d / "f1" / "l1").string();
         }},
        {"links in folders and at the end, 41 in all",
         [&](const fs::path &d) {
             fs::create_directory(d / "sub");
             old(d / "sub" / "t");
             chain(d, "f", 20, "sub");
             chain(d / "sub", "l", 21, "t");
             return (d / "f1" / "l1").string();
         }},
        {"a link to a folder, then its parent",
         [&](const fs::path &d) {
             fs::create_directories(d / "a" / "b");
             fs::create_symlink("a/b", d / "l");
             // ".." is taken after the link is followed, so x is made in a, the parent of a/b, not
             // beside l.
             return (d / "l" / ".." / "x").string();
         }},
        {"a link whose target climbs",
         [&](const fs::path &d) {
             fs::create_directory(d / "sub");
             old(d / "t");
             // The target is relative to the link's own folder, so "../t" reaches the t at the
             // top.
             fs::create_symlink("../t", d / "sub" / "l");
             return (d / "sub" / "l").string();
         }},
        {"a link to a new name that ends in a slash",
         [](const fs::path &d) {
             fs::create_symlink("missing/", d / "l");
             return (d / "l").string();
         }},
        {"a new name that ends in a slash",
         [](const fs::path &d) { return (d / "new").string() + "/"; }},
        {"a file named with a slash after it",
         [&](const fs::path &d) { old(d / "f"); return (d / "f").string() + "/"; }},
        {"a file taken for a folder",
         [&](const fs::path &d) { old(d / "f"); return (d / "f" / "x").string(); }},
        {"a missing folder", [](const fs::path &d) { return (d / "no" / "x").string(); }},
        {"a folder", [](const fs::path &d) { return d.string(); }},
        {"a folder's dot", [](const fs::path &d) { return (d / ".").string(); }},
        {"a link to the root",
         [](const fs::path &d) {
             fs::create_symlink("/", d / "l");
             return (d / "l").string();
         }},
        {"a part longer than a name may be",
         [](const fs::path &d) { return (d / std::string(NAME_MAX + 1, 'n')).string(); }},
        {"an empty name", [](const fs::path &) { return std::string(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcomeOf(c.prepare, writeSafely), outcomeOf(c.prepare, writeWithOpen));
    }
}

namespace {

constexpr uid_t Daemon = 1; // another user, neither the writer nor the folder's owner

// lchown changes the owner of the link itself, not of what it points to; that owner is what the
// rule under test looks at.
std::string planted(const fs::path &link, const std::string &target, uid_t owner)
{
    fs::create_symlink(target, link);
    lchown(link.c_str(), owner, owner);
    return link.string();
}

} // namespace

// In a sticky folder everyone may write, a link is followed only if it belongs to the writer or to
// the folder's owner, and both mode bits are needed for a refusal; for the program's own file,
// another user's link at the end is refused in any folder, while such a link to a folder is still
// followed.
TEST(SafeFileLinksTest, InASharedFolderOnlyTheLinksOfTheUserOrTheFoldersOwnerAreFollowed)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give links to other users";
    const std::string shared = "a symbolic link in a shared folder that belongs to another user";
    const std::string foreign = "a symbolic link that belongs to another user";
    struct Case
    {
        const char *what;
        mode_t folderMode;
        uid_t folderOwner;
        Naming naming;
        std::function<std::string(const fs::path &)> prepare; ///< the name to write
        std::string refusal;                                   ///< empty: written
    };
    const Case cases[] = {
        {"another user's link", 01777, 0, Naming::Chosen,
         [](const fs::path &d) { return planted(d / "l", "victim", Nobody); }, shared},
        {"another user's link to a folder", 01777, 0, Naming::Chosen,
         [](const fs::path &d) { return planted(d / "l", "sub", Nobody) + "/victim"; }, shared},
        {"another user's link behind the user's own", 01777, 0, Naming::Chosen,
         [](const fs::path &d) {
             // The user's own link only leads on to the other user's, and the write is still
             // refused, so every link on the way is checked.
             planted(d / "l2", "victim", Nobody);
             return planted(d / "l1", "l2", 0);
         },
         shared},
        {"the user's own link", 01777, 0, Naming::Chosen,
         [](const fs::path &d) { return planted(d / "l", "victim", 0); }, ""},
        {"a link of the folder's owner", 01777, Daemon, Naming::Chosen,
         [](const fs::path &d) { return planted(d / "l", "victim", Daemon); }, ""},
        {"another user's link in a folder not everyone may write", 01755, 0, Naming::Chosen,
         [](const fs::path &d) { return planted(d / "l", "victim", Nobody); }, ""},
        {"another user's link in a folder that is not sticky", 0777, 0, Naming::Chosen,
         [](const fs::path &d) { return planted(d / "l", "victim", Nobody); }, ""},
        {"the program's own file through another user's link", 0755, 0, Naming::Implicit,
         [](const fs::path &d) { return planted(d / "l", "victim", Nobody); }, foreign},
        {"the program's own file through another user's link to a folder", 0755, 0,
         Naming::Implicit,
         [](const fs::path &d) { return planted(d / "l", "sub", Nobody) + "/victim"; }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        chmod(dir.path().c_str(), c.folderMode);
        // As root the test can set any mode and owner; folderOwner decides whose links count as
        // the folder owner's.
        chown(dir.path().c_str(), c.folderOwner, c.folderOwner);
        fs::create_directory(dir.path() / "sub");
        // Two root-only victims, one at the top and one in sub, show which one a link led to; a
        // refused case must leave both as "old".
        for (const fs::path &victim : {dir.path() / "victim", dir.path() / "sub" / "victim"}) {
            writeFileBytes(victim.string(), {'o', 'l', 'd'});
            chmod(victim.c_str(), 0600);
        }
        const std::string name = c.prepare(dir.path());
        std::string refusal;
        try {
            Files::writeFileSafely(name, "new", "Cannot create file " + name, {c.naming, false});
        } catch (const Base::FileError &error) {
            // Every refusal is EACCES, and described() joins the given context and the reason with
            // ": ".
            EXPECT_EQ(error.error(), EACCES);
            refusal = error.reason();
            EXPECT_EQ(error.described(), "Cannot create file " + name + ": " + refusal);
        }
        EXPECT_EQ(refusal, c.refusal);
        // A name ending in "/victim" went through a link to sub, so only sub/victim may change.
        const bool intoSub = name.ends_with("/victim"); // through a link to the folder
        const fs::path victim = dir.path() / (intoSub ? "sub/victim" : "victim");
        EXPECT_EQ(text(victim), c.refusal.empty() ? "new" : "old");
        // The other victim stays untouched in every case.
        EXPECT_EQ(text(dir.path() / (intoSub ? "victim" : "sub/victim")), "old");
    }
}

// The same sharing rule for entries that are not links: in a sticky folder everyone may write, an
// existing file or FIFO owned by someone other than the writer or the folder's owner is refused.
TEST(SafeFileLinksTest, InASharedFolderAFileOrFifoPlantedByAnotherUserIsNotWritten)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to plant other users' files";
    const std::string planted = "a file in a shared folder that belongs to another user";
    struct Case
    {
        const char *what;
        uid_t folderOwner;
        uid_t fileOwner;
        bool fifo;
        std::string refusal; ///< empty: written
    };
    const Case cases[] = {
        {"another user's file", 0, Nobody, false, planted},
        {"another user's FIFO", 0, Nobody, true, planted},
        {"the user's own file", 0, 0, false, ""},
        {"a file of the folder's owner", Daemon, Daemon, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        chmod(dir.path().c_str(), 01777);
        chown(dir.path().c_str(), c.folderOwner, c.folderOwner);
        const std::string name = dir.file("pic.png");
        if (c.fifo)
            mkfifo(name.c_str(), 0666);
        else
            writeFileBytes(name, {'o', 'l', 'd'});
        // Mode 0666 means the permission bits alone would let anyone write, so a refusal can come
        // only from who owns the entry.
        chmod(name.c_str(), 0666);
        chown(name.c_str(), c.fileOwner, c.fileOwner);
        std::string refusal;
        try {
            Files::writeFileSafely(name, "new", "failed", {Naming::Chosen, false});
        } catch (const Base::FileError &error) {
            EXPECT_EQ(error.error(), EACCES);
            refusal = error.reason();
        }
        EXPECT_EQ(refusal, c.refusal);
        // A FIFO is not read back, since opening it to read with no writer would block.
        if (!c.fifo) {
            EXPECT_EQ(text(name), c.refusal.empty() ? "new" : "old");
        }
    }
}

// A race: however the swaps fall between the writer's steps, nothing may ever be written into the
// root-only vault.
TEST(SafeFileLinksTest, ALinkSwappedInAndOutByAnotherUserNeverLeadsTheWrite)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to be the victim and to act as another user";
    // Root saves "shared/work/pic.bmp" in a sticky folder that everyone may
    // write, while nobody swaps "work" between a folder of its own and a
    // link to a root-only folder, as fast as it can.
    TestSupport::TempDir dir;
    // Sticky and writable by everyone, so nobody can create and rename its own entries here.
    chmod(dir.path().c_str(), 01777);
    const fs::path vault = dir.path() / "vault";
    fs::create_directory(vault);
    // The vault and its file belong to root alone, so only a write by root through the link could
    // change "secret".
    chmod(vault.c_str(), 0700);
    writeFileBytes((vault / "pic.bmp").string(), {'s', 'e', 'c', 'r', 'e', 't'});
    chmod((vault / "pic.bmp").c_str(), 0600);
    const fs::path work = dir.path() / "work";
    int ready[2];
    // The pipe tells the parent that the swapper is running; the parent closes its write end, so a
    // child that dies early makes read return 0 and fails the assertion instead of hanging.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t swapper = fork();
    if (swapper == 0) {
        close(ready[0]);
        // The group is dropped before the user, since after setuid the process could no longer
        // change its group; if either fails, the child ends.
        if (setgid(NoGroup) != 0 || setuid(Nobody) != 0)
            _exit(1);
        const std::string link = work.string() + ".link", folder = work.string() + ".dir";
        mkdir(folder.c_str(), 0777);
        symlink(vault.c_str(), link.c_str());
        // In each round "work" is in turn nobody's folder, missing, the link to the vault, then
        // missing again; each rename swaps a name in one step, so a lookup meets one of these
        // states.
        for (long round = 0;; ++round) {
            // Whatever root saved in nobody's folder goes with it.
            rename(folder.c_str(), work.c_str());
            // Signals readiness once, after ten rounds; the cast only discards the result.
            if (round == 10)
                (void)!write(ready[1], "r", 1);
            rename(work.c_str(), folder.c_str());
            rename(link.c_str(), work.c_str());
            rename(work.c_str(), link.c_str());
            unlink((folder + "/pic.bmp").c_str());
        }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the swapper did not start";
    close(ready[0]);
    // Until both have been met a few times: the folder, and the link.
    const std::string name = (work / "pic.bmp").string();
    int written = 0;
    int refused = 0;
    // Stops once each outcome has been seen 20 times, or after 100000 tries, so a run where one
    // never comes still ends.
    for (int i = 0; i < 100000 && (written < 20 || refused < 20); ++i) {
        try {
            Files::writeFileSafely(name, "picture", "failed", {Naming::Chosen, false});
            ++written;
        } catch (const Base::FileError &error) {
            // Only EACCES counts as a refusal; other failures, such as "work" being briefly
            // missing, count as neither.
            if (error.error() == EACCES)
                ++refused;
        }
    }
    // The swapper loops forever, so it is killed and then reaped.
    kill(swapper, SIGKILL);
    waitpid(swapper, nullptr, 0);
    // The vault keeps its content, so no write followed the link.
    EXPECT_EQ(text(vault / "pic.bmp"), "secret");
    // Both counts must reach 20, showing the writer met both the folder and the link, not only one
    // of them.
    EXPECT_GE(written, 20);
    EXPECT_GE(refused, 20);
}
