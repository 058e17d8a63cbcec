#pragma once

#include <QString>

#include <string>
#include <sys/types.h>

namespace TestSupport {

/// A CUPS scheduler of the test's own: configuration, spool and logs in a
/// temporary folder, a local socket and no network listener. Clients of this
/// process reach it through CUPS_SERVER. Job documents are kept in the spool
/// folder as d<job>-001. Stopped, and its folder removed, when destroyed; it
/// also dies with the test process.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    bool running() const { return m_pid > 0; }
    /// Adds an enabled queue that prints into /dev/null.
    void addQueue(const std::string &name);
    void setDefault(const std::string &name);
    void removeQueue(const std::string &name);
    /// The number of jobs sent to any queue so far.
    int jobCount() const;
    /// The spooled document of job `job`.
    std::string documentOf(int job) const;
    /// The number of the newest job sent to `queue`, or 0; `which` jobs are
    /// looked at, as lpstat -W names them: "all", "completed".
    int newestJob(const std::string &queue, const std::string &which = "all") const;

private:
    std::string m_dir;
    pid_t m_pid = -1;
};

/// Runs a shell command and returns what it printed on standard output.
std::string commandOutput(const std::string &command);

} // namespace TestSupport
