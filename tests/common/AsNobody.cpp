/*
 * Runs a body in a forked child as the user nobody and turns the child's exit into the returned
 * status.
 */
#include "tests/common/AsNobody.h"

#include <exception>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

int runAsNobody(const std::function<int()> &body)
{
    const pid_t child = fork();
    if (child == 0) {
        // Groups are dropped before the user ID, because the process can no longer change its
        // groups once it is nobody. Exit code 255 marks this failure, and the parent maps it to
        // -1.
        if (setgroups(0, nullptr) != 0 || setgid(NoGroup) != 0 || setuid(Nobody) != 0)
            _exit(255);
        umask(022);
        int status = 254;
        try {
            status = body();
        } catch (const std::exception &) {
        }
        _exit(status);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
}

} // namespace TestSupport
