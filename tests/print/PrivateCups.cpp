/*
 * Runs a real cupsd scheduler as a child process for the tests, with configuration, spool and logs
 * under a fresh temporary folder and a local socket to listen on. The constructor writes both
 * config files, points CUPS_SERVER at the socket, forks and execs cupsd, then polls lpstat until
 * it answers or ten seconds pass. The queue and job helpers shell out to lpadmin and lpstat, so
 * they depend on that environment variable still being set. The destructor stops and reaps the
 * child and removes the folder.
 */
#include "tests/print/PrivateCups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

// Reads the command's whole standard output in 4096-byte chunks; if popen fails the result is
// empty, and the exit status is ignored.
std::string commandOutput(const std::string &command)
{
    std::string output;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

PrivateCups::PrivateCups()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-cups-XXXXXX").string();
    // If no folder can be made, m_dir stays empty and m_pid stays -1, so running() is false and
    // the destructor removes nothing.
    if (!mkdtemp(pattern.data()))
        return;
    m_dir = pattern;
    namespace fs = std::filesystem;
    // Jobs run as lp, which must be able to reach the spool folder.
    fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                               | fs::perms::others_read | fs::perms::others_exec);
    // These subfolders are the ones cups-files.conf names for spool, cache, state, logs and
    // temporary files.
    for (const char *sub : {"spool", "cache", "state", "log", "tmp"})
        fs::create_directory(m_dir + "/" + sub);
    // PreserveJobFiles keeps each spooled document, so documentOf can find it after printing.
    std::ofstream(m_dir + "/cupsd.conf") << "Listen " << m_dir << "/cups.sock\n"
                                         << "Browsing No\nWebInterface No\nLogLevel warn\n"
                                         << "PreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                                         << "<Location />\n  Order allow,deny\n  Allow all\n"
                                         << "</Location>\n";
    std::ofstream(m_dir + "/cups-files.conf")
        << "ServerRoot " << m_dir << "\nRequestRoot " << m_dir << "/spool\n"
        << "CacheDir " << m_dir << "/cache\nStateDir " << m_dir << "/state\n"
        << "TempDir " << m_dir << "/tmp\nErrorLog " << m_dir << "/log/error_log\n"
        << "AccessLog " << m_dir << "/log/access_log\nPageLog " << m_dir << "/log/page_log\n"
        << "FileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\n";

    const std::string socket = m_dir + "/cups.sock";
    // Set before the fork so that cupsd and every later lpstat and lpadmin call from this process
    // inherit it.
    setenv("CUPS_SERVER", socket.c_str(), 1);
    m_pid = fork();
    if (m_pid == 0) {
        // The child gets SIGTERM if the test process dies, so the scheduler never outlives it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const std::string conf = m_dir + "/cupsd.conf";
        const std::string files = m_dir + "/cups-files.conf";
        // The -f flag keeps cupsd in the foreground as this very child, which lets kill and
        // waitpid reach it.
        execlp("cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
               static_cast<char *>(nullptr));
        // _exit skips the parent's exit handlers copied into the child; a failed exec shows up as
        // the scheduler never answering.
        _exit(127);
    }
    // Ready once it answers on its socket, which it makes a little before it
    // listens there.
    const auto answers = [] {
        // lpstat -r prints exactly this line once the scheduler serves the socket, and its errors
        // are discarded.
        return commandOutput("lpstat -r 2> /dev/null") == "scheduler is running\n";
    };
    // Polls every 20 ms for at most 10 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answers() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // On timeout the child is stopped and reaped, and m_pid set to -1 so running() reports false.
    if (!answers()) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

PrivateCups::~PrivateCups()
{
    // Reaping keeps the child from lingering as a zombie.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    // Later tests in the same process would otherwise keep reaching this server's socket after it
    // is gone.
    unsetenv("CUPS_SERVER");
    std::error_code ignored;
    // remove_all reports failure through the error code, so a leftover folder never throws from
    // the destructor.
    if (!m_dir.empty())
        std::filesystem::remove_all(m_dir, ignored);
}

void PrivateCups::addQueue(const std::string &name)
{
    EXPECT_EQ(std::system(("lpadmin -p " + name + " -v file:///dev/null -E 2>/dev/null").c_str()),
              0);
}

void PrivateCups::setDefault(const std::string &name)
{
    EXPECT_EQ(std::system(("lpadmin -d " + name).c_str()), 0);
}

void PrivateCups::removeQueue(const std::string &name)
{
    EXPECT_EQ(std::system(("lpadmin -x " + name).c_str()), 0);
}

int PrivateCups::jobCount() const
{
    // lpstat prints one line for each job on every queue, so the non-empty lines are counted.
    std::istringstream lines(commandOutput("lpstat -W all -o"));
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += !line.empty();
    return count;
}

std::string PrivateCups::documentOf(int job) const
{
    char name[32];
    // Job 7 gives "/spool/d00007-001", appended to the server folder.
    std::snprintf(name, sizeof name, "/spool/d%05d-001", job);
    return m_dir + name;
}

int PrivateCups::newestJob(const std::string &queue, const std::string &which) const
{
    // Lines such as "second-2   root   2048   <date>".
    std::istringstream lines(commandOutput("lpstat -W " + which + " -o " + queue));
    int newest = 0;
    for (std::string line; std::getline(lines, line);) {
        // A line such as "second-2 ..." starts with "second-", and atoi reads the 2 after the
        // dash.
        if (line.rfind(queue + "-", 0) == 0)
            newest = std::max(newest, std::atoi(line.c_str() + queue.size() + 1));
    }
    return newest;
}

} // namespace TestSupport
