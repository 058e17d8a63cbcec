/*
 * Reads a file's bytes into a string, never past a byte limit: readRegularFile opens the file and
 * checks it, then hands the descriptor to readUpTo.
 */
#include "files/FileRead.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Files {

std::optional<std::string> readUpTo(int fd, std::size_t limit, std::size_t sizeHint)
{
    std::string content;
    // The smaller of the two is reserved, so a huge or wrong size hint never reserves past
    // `limit`.
    content.reserve(std::min(limit, sizeHint));
    char buffer[64 * 1024];
    while (content.size() < limit) {
        // Each read asks at most for the room left, so the content never exceeds `limit`; a limit
        // of 0 reads nothing.
        const std::size_t want = std::min(sizeof buffer, limit - content.size());
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        content.append(buffer, std::size_t(n));
    }
    return content;
}

std::optional<std::string> readRegularFile(const std::string &path, std::size_t limit,
                                           int *error)
{
    int failure = 0;
    std::optional<std::string> content;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        failure = errno;
    } else if (!S_ISREG(info.st_mode)) {
        failure = EINVAL;
    } else {
        // The size is a hint: the file may grow or shrink while it is read.
        content = readUpTo(fd, limit, std::size_t(info.st_size));
        // readUpTo left errno as the failed read set it.
        if (!content)
            failure = errno;
    }
    // The descriptor is closed on every path, after `failure` has kept errno.
    if (fd >= 0)
        close(fd);
    if (error)
        *error = failure;
    return content;
}

} // namespace Files
