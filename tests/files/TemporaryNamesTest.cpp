#include "files/TemporaryNames.h"

#include "files/SafeFile.h"
#include "tests/common/AsNobody.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// A process id that no process has any more.
pid_t goneProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

/// `name` with its process id replaced.
std::string withProcess(const std::string &name, pid_t pid)
{
    const std::size_t dot = name.find('.', 3);
    return ".oq" + std::to_string(pid) + name.substr(dot);
}

std::set<std::string> namesIn(const fs::path &dir)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

TEST(TemporaryNamesTest, NamesCarryTheProcessAndAreShort)
{
    const std::string name = Files::temporaryName();
    EXPECT_EQ(name.rfind(".oq" + std::to_string(getpid()) + ".", 0), 0u) << name;
    EXPECT_LE(name.size(), 32u);
    EXPECT_NE(Files::temporaryName(), name);
}

TEST(TemporaryNamesTest, TheNextWriteRemovesOnlyWhatAGoneProcessOfTheUserLeft)
{
    TestSupport::TempDir dir;
    const std::string mine = Files::temporaryName();
    const pid_t gone = goneProcess();
    // A live process other than this one: a child that waits to be ended.
    int hold[2];
    ASSERT_EQ(pipe(hold), 0);
    const pid_t live = fork();
    if (live == 0) {
        close(hold[1]);
        char byte;
        (void)!read(hold[0], &byte, 1);
        _exit(0);
    }
    close(hold[0]);
    std::string otherMachine = withProcess(mine, gone);
    otherMachine.replace(otherMachine.find('.', 3) + 1, 8,
                         otherMachine.substr(otherMachine.find('.', 3) + 1, 8) == "00000000"
                             ? "11111111"
                             : "00000000");
    const std::string left = withProcess(mine, gone);
    const std::set<std::string> kept = {
        withProcess(mine, getpid()),  // this process may still be writing it
        withProcess(mine, live),      // so may another live one
        otherMachine,                 // a process of another machine or container
        ".oqabc123",                  // not a name of ours
        withProcess(Files::temporaryName(), gone) + "x", // nor this
    };
    for (const std::string &name : kept)
        TestSupport::writeFileBytes(dir.file(name), {'k'});
    TestSupport::writeFileBytes(dir.file(left), {'l'});
    const std::string folderNamedSo = withProcess(Files::temporaryName(), gone);
    fs::create_directory(dir.file(folderNamedSo));
    std::string othersLeft;
    if (geteuid() == 0) {
        othersLeft = withProcess(Files::temporaryName(), gone);
        TestSupport::writeFileBytes(dir.file(othersLeft), {'o'});
        chown(dir.file(othersLeft).c_str(), TestSupport::Nobody, TestSupport::NoGroup);
    }

    Files::writeFileSafely(dir.file("picture.png"), "new", "failed", {});
    std::set<std::string> expected = kept;
    expected.insert({"picture.png", folderNamedSo});
    if (!othersLeft.empty())
        expected.insert(othersLeft);
    EXPECT_EQ(namesIn(dir.path()), expected);
    close(hold[1]);
    waitpid(live, nullptr, 0);
}
