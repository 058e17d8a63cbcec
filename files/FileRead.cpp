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
    content.reserve(std::min(limit, sizeHint));
    char buffer[64 * 1024];
    while (content.size() < limit) {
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

std::optional<std::string> readRegularFile(const std::string &path, std::size_t limit)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    std::optional<std::string> content;
    // The size is a hint: the file may grow or shrink while it is read.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        content = readUpTo(fd, limit, std::size_t(info.st_size));
    close(fd);
    return content;
}

} // namespace Files
